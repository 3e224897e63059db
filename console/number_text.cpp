// The shortest round-trip form, from to_chars, and from_chars to read it,
// both of which ignore the locale.
#include "console/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

std::size_t digits_from(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    return end - at;
}

/// The length of the scientific form to_chars writes for a number of
/// `significant` digits and decimal exponent `exponent`: "-1.25e-07".
std::size_t scientific_length(bool negative, std::size_t significant, long exponent) {
    const long magnitude = std::labs(exponent);
    const std::size_t exponent_digits = magnitude >= 100 ? 3 : 2;
    return (negative ? 1 : 0) + significant + (significant > 1 ? 1 : 0) + 2 +
           exponent_digits;
}

} // namespace

void append_number_text(std::string& text, double value) {
    if (std::isnan(value)) {
        text.append("nan");
        return;
    }
    std::array<char, 32> digits{};
    // Adding zero turns -0 into 0.
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value + 0.0);
    text.append(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
}

std::string number_text(double value) {
    std::string text;
    append_number_text(text, value);
    return text;
}

bool is_shortest_number_text(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t whole_start = negative ? 1 : 0;
    const std::size_t whole = digits_from(text, whole_start);
    // A whole part of more than 15 digits may be beyond 2^53, where the
    // fixed form writes the double's own digits, not the ones read.
    if (whole == 0 || whole > 15 || (whole > 1 && text[whole_start] == '0')) {
        return false;
    }
    std::size_t fraction = 0;
    if (whole_start + whole < text.size()) {
        fraction = text[whole_start + whole] == '.'
                       ? digits_from(text, whole_start + whole + 1)
                       : 0;
        if (fraction == 0 || whole_start + whole + 1 + fraction != text.size() ||
            text.back() == '0') {
            return false;
        }
    }
    const bool zero_whole = text[whole_start] == '0';
    if (zero_whole && fraction == 0) {
        // -0 is written 0.
        return !negative;
    }
    std::size_t significant = 0;
    long exponent = 0;
    if (zero_whole) {
        const std::string_view digits = text.substr(whole_start + 2);
        const std::size_t zeros = digits.find_first_not_of('0');
        significant = digits.size() - zeros;
        exponent = -static_cast<long>(zeros) - 1;
    } else {
        const std::string_view digits = text.substr(whole_start, whole);
        significant =
            fraction > 0 ? whole + fraction : digits.find_last_not_of('0') + 1;
        exponent = static_cast<long>(whole) - 1;
    }
    // to_chars writes the shorter of the fixed and scientific forms, the
    // fixed one on a tie.
    return significant <= 15 &&
           text.size() <= scientific_length(negative, significant, exponent);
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
