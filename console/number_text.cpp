// The shortest round-trip form, from to_chars, and from_chars to read it,
// both of which ignore the locale.
#include "console/number_text.h"

#include "console/shown_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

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

bool is_blank(char character) {
    return character == ' ' || character == '\t' || character == '\r';
}

/// The text without the plus sign people write, which from_chars does not
/// take.
std::string_view without_plus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

/// Whether a number from_chars found beyond a double is too large, rather
/// than too close to zero: whether its first significant digit stands above
/// the ones, the exponent counted.
bool too_large(std::string_view text) {
    if (!text.empty() && text[0] == '-') {
        text.remove_prefix(1);
    }
    const std::size_t e = std::min(text.find_first_of("eE"), text.size());
    const std::string_view digits = text.substr(0, e);
    const std::string_view exponent_text = text.substr(std::min(e + 1, text.size()));
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first =
        std::min(digits.find_first_of("123456789"), digits.size());
    // The place of the first significant digit: 1 for the ones, 0 for the
    // tenths.
    const long long place = first < point ? static_cast<long long>(point - first)
                                          : -static_cast<long long>(first - point - 1);
    long long exponent = 0;
    const char* const end = exponent_text.data() + exponent_text.size();
    const char* const start =
        exponent_text.data() +
        (!exponent_text.empty() && exponent_text[0] == '+' ? 1 : 0);
    // Without an exponent, the place alone says.
    if (e < text.size() && std::from_chars(start, end, exponent).ec != std::errc()) {
        // Beyond a long long: its sign alone says which way.
        return exponent_text.empty() || exponent_text[0] != '-';
    }
    constexpr long long beyond_any_place = 1LL << 40U;
    return std::clamp(exponent, -beyond_any_place, beyond_any_place) + place > 0;
}

} // namespace

std::string_view without_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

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

Number_Read read_number(std::string_view text, Numbers_Taken taken) {
    const std::string_view read = without_plus(without_blanks(text));
    double value = 0.0;
    const char* const end = read.data() + read.size();
    const auto [stop, error] = std::from_chars(read.data(), end, value);
    Number_Read number{std::nullopt, {}, stop == end && !read.empty()};
    if (!number.written_as_number ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        number.written_as_number = false;
        number.complaint = in_quotes(text) + " is not a number";
    } else if (error == std::errc::result_out_of_range) {
        number.complaint =
            in_quotes(text) +
            (too_large(read)
                 ? " is out of range (the largest is " +
                       number_text(std::numeric_limits<double>::max()) + ")"
                 : " is too close to zero (the smallest is " +
                       number_text(std::numeric_limits<double>::denorm_min()) + ")");
    } else if (taken == Numbers_Taken::finite && !std::isfinite(value)) {
        number.complaint = in_quotes(text) + " is not finite";
    } else {
        number.value = value;
    }
    return number;
}

std::optional<double> number_from_text(std::string_view text) {
    return read_number(text, Numbers_Taken::any).value;
}
