// The shortest round-trip form, from to_chars, and from_chars to read it,
// both of which ignore the locale.
#include "console/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

void append_number_text(std::string& text, double value) {
    if (std::isnan(value)) {
        text.append("nan");
        return;
    }
    std::array<char, 32> digits{};
    // Adding zero turns -0 into 0.
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value + 0.0);
    text.append(digits.data(), written.ptr);
}

std::string number_text(double value) {
    std::string text;
    append_number_text(text, value);
    return text;
}

std::optional<double> number_from_text(std::string_view text) {
    // from_chars takes no plus sign, yet people write one.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end) {
        return std::nullopt;
    }
    return value;
}
