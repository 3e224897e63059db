// Numbers as text: the one reading of them, the shortest form, and the texts
// that are already their own shortest form, held to to_chars itself over a
// table of the telling shapes and a sweep of generated decimals.
#include "console/number_text.h"

#include "console/shown_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

/// Whether copying `text` gives what number_text would write.
void expect_copy_is_exact(const std::string& text) {
    SCOPED_TRACE(text);
    const std::optional<double> value = number_from_text(text);
    if (is_shortest_number_text(text)) {
        ASSERT_TRUE(value);
        EXPECT_EQ(number_text(*value), text);
    }
}

TEST(Number_Text, tells_a_text_that_is_its_own_shortest_form) {
    struct Row {
        const char* text;
        bool shortest;
    };
    const Row rows[] = {
        {"0", true},
        {"-0", false},
        {"1", true},
        {"-1", true},
        {"0.5", true},
        {"-0.5", true},
        {"0.001", true},
        {"0.0001", false},
        {"10000", true},
        {"100000", false},
        {"123456", true},
        {"1.5", true},
        {"1.50", false},
        {"01", false},
        {".5", false},
        {"5.", false},
        {"+1", false},
        {"1e3", false},
        {"nan", false},
        {"inf", false},
        {"", false},
        {"-", false},
        {"1,5", false},
        {"0.00012", true},
        {"0.000012", false},
        {"120000", true},
        {"1200000", true},
        {"123456789012345", true},
        {"1234567890123456", false},
        {"0.123456789012345", true},
        {"0.1234567890123456", false},
        {"33.333333333333336", false},
        {"3.4998319731156973", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(is_shortest_number_text(row.text), row.shortest);
        expect_copy_is_exact(row.text);
    }
}

TEST(Number_Text, reads_a_number_alike_in_every_shape_or_says_what_is_wrong) {
    struct Row {
        std::string text;
        std::optional<double> value;
        /// What follows the text, quoted, in the complaint; "" for none.
        std::string reason;
    };
    const std::string tiny = "0." + std::string(323, '0');
    const std::string huge(400, '9');
    const std::string too_close = " is too close to zero (the smallest is 5e-324)";
    const std::string too_large =
        " is out of range (the largest is 1.7976931348623157e+308)";
    const Row rows[] = {
        {"1.5", 1.5, ""},
        {"+2", 2.0, ""},
        // Blanks around a number, as around a field of a points file.
        {" 0", 0.0, ""},
        {"\t-2.5 \r", -2.5, ""},
        {"1 0", std::nullopt, " is not a number"},
        {" ", std::nullopt, " is not a number"},
        {"inf", std::nullopt, " is not finite"},
        {"2e-324", std::nullopt, too_close},
        // Without an exponent, the place of the first digit tells which.
        {tiny + "2", std::nullopt, too_close},
        {"-" + tiny + "1", std::nullopt, too_close},
        {huge, std::nullopt, too_large},
        {"-" + huge + ".5", std::nullopt, too_large},
        {tiny + "2e2", 2e-322, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const Number_Read read = read_number(row.text, Numbers_Taken::finite);
        EXPECT_EQ(read.value, row.value);
        EXPECT_EQ(read.complaint,
                  row.reason.empty() ? "" : in_quotes(row.text) + row.reason);
    }
}

TEST(Number_Text, copies_only_what_to_chars_would_write) {
    // The same cases every run.
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp)
    std::mt19937_64 random(20261215);
    std::size_t copied = 0;
    for (int count = 0; count < 200000; ++count) {
        const int digits = 1 + static_cast<int>(random() % 17);
        std::string text = random() % 2 == 0 ? "-" : "";
        const int point = static_cast<int>(random() % (digits + 2));
        const bool leading_zero = random() % 3 == 0;
        if (leading_zero) {
            text += "0.";
            text.append(static_cast<std::size_t>(random() % 6), '0');
        }
        for (int digit = 0; digit < digits; ++digit) {
            if (!leading_zero && digit == point && digit > 0) {
                text += '.';
            }
            text += static_cast<char>('0' + random() % 10);
        }
        expect_copy_is_exact(text);
        copied += is_shortest_number_text(text) ? 1 : 0;
    }
    EXPECT_GT(copied, 10000U);
}

} // namespace
