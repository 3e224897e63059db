// Numbers as text: the shortest form, and the texts that are already their
// own shortest form, held to to_chars itself over a table of the telling
// shapes and a sweep of generated decimals.
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <random>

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
