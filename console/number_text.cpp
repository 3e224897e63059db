// The shortest round-trip form, from to_chars, which ignores the locale.
#include "console/number_text.h"

#include <array>
#include <charconv>

std::string number_text(double value) {
    std::array<char, 32> digits{};
    // Adding zero turns -0 into 0.
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value + 0.0);
    return {digits.data(), written.ptr};
}
