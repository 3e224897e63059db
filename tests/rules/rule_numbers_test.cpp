// The numbers used more than once, held to a plain count of every place, on
// rule bases whose runs of numbers overlap in every way: batches numbered on,
// restarted, repeated across files, and numbers at random.
#include "rules/rule_numbers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

/// Every place of every number, kept whole.
using Plain_Count = std::map<std::int32_t, std::vector<Rule_Place>>;

std::string text_of(const std::map<std::int32_t, Uses>& reused) {
    std::string text;
    for (const auto& [number, uses] : reused) {
        text += std::to_string(number) + " x" + std::to_string(uses.count) + ":";
        for (const Rule_Place& place : uses.places) {
            text += " " + std::to_string(place.file) + "/" + std::to_string(place.line);
        }
        text += " last " + std::to_string(uses.last.file) + "/" +
                std::to_string(uses.last.line) + "\n";
    }
    return text;
}

std::map<std::int32_t, Uses> reused_in(const Plain_Count& count) {
    std::map<std::int32_t, Uses> reused;
    for (const auto& [number, places] : count) {
        if (places.size() > 1) {
            for (const Rule_Place& place : places) {
                reused[number].add(place);
            }
        }
    }
    return reused;
}

TEST(Rule_Numbers, finds_every_reuse_a_plain_count_finds) {
    struct Row {
        const char* name;
        int files;
        int lines;
        /// The chance that a line numbers on from the one before.
        double numbering_on;
        std::int32_t spread; ///< numbers drawn from [-spread, spread]
    };
    const Row rows[] = {
        {"batches_numbered_on", 2, 400, 0.95, 30},
        {"numbers_at_random", 3, 300, 0.0, 100},
        {"one_number_everywhere", 2, 50, 0.0, 0},
        {"long_runs_that_overlap", 4, 200, 0.99, 10},
        {"extreme_numbers", 1, 100, 0.5, INT32_MAX},
    };
    // The same cases every run.
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp)
    std::mt19937 random(20261215);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rule_Numbers numbers;
        Plain_Count count;
        std::uniform_int_distribution<std::int32_t> fresh(
            row.spread == INT32_MAX ? INT32_MIN : -row.spread, row.spread);
        std::bernoulli_distribution goes_on(row.numbering_on);
        for (int file = 0; file < row.files; ++file) {
            std::int32_t number = fresh(random);
            for (int line = 1; line <= row.lines; ++line) {
                number =
                    goes_on(random) && number < INT32_MAX ? number + 1 : fresh(random);
                const Rule_Place place{static_cast<std::size_t>(file),
                                       static_cast<std::uint64_t>(line), number};
                numbers.add(place);
                count[number].push_back(place);
            }
        }

        EXPECT_EQ(text_of(numbers.reused()), text_of(reused_in(count)));
    }
}

} // namespace
