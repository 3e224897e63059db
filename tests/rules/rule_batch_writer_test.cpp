// The batch's numbering and order, and the rule file's append, open and
// write failures.
#include "rules/rule_batch_writer.h"

#include "expected_rules.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();

TEST(Rule_Batch, numbers_twelve_rules_in_score_then_time_order) {
    struct Row {
        std::int32_t first;
        std::int32_t next;
    };
    const Row rows[] = {
        {0, 12},
        {-2, 10},
        {largest - 7, smallest + 4}, // runs on past the largest number
        {smallest, smallest + 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("first rule " + std::to_string(row.first));
        const Scratch_Folder folder;
        const auto path = folder.path() / "rules.txt";
        Rule_File rule_file = open_rule_file(path.string());
        std::int32_t rule_number = row.first;

        EXPECT_FALSE(write_rule_batch(rule_file, {7, 3, 1}, rule_number));

        EXPECT_EQ(rule_number, row.next);
        EXPECT_EQ(read_file(path), expected_batch(row.first, "DOFF", "OPP", "DDEF"));
    }
}

TEST(Rule_Batch, appends_after_earlier_lines) {
    const Scratch_Folder folder;
    const auto path = folder.path() / "rules.txt";
    const std::string earlier = expected_batch(0, "DDEF", "OWN", "DDEF") + "by hand\n";
    write_file(path, earlier);

    std::int32_t rule_number = 0;
    for (const Rule_Choice& choice : {Rule_Choice{2, 1, 4}, Rule_Choice{3, 2, 5}}) {
        Rule_File rule_file = open_rule_file(path.string());
        EXPECT_FALSE(write_rule_batch(rule_file, choice, rule_number));
    }

    EXPECT_EQ(read_file(path), earlier + expected_batch(0, "SDEF", "OWN", "NEU") +
                                   expected_batch(12, "DNEU", "NEU", "ONEU"));
}

TEST(Rule_File, drops_the_batch_of_a_name_it_cannot_open) {
    struct Row {
        const char* label;
        std::string name;
        std::errc error;
    };
    const Scratch_Folder folder;
    const std::string missing_folder =
        (folder.path() / "missing" / "rules.txt").string();
    const std::string cut_at_nul = (folder.path() / "cut").string();
    const Row rows[] = {
        {"missing folder", missing_folder, std::errc::no_such_file_or_directory},
        {"a folder", folder.path().string(), std::errc::is_a_directory},
        {"NUL in the name", cut_at_nul + std::string(1, '\0') + "rest",
         std::errc::invalid_argument},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Rule_File rule_file = open_rule_file(row.name);
        std::int32_t rule_number = 5;

        EXPECT_EQ(rule_file.open_error(), std::make_error_code(row.error));
        EXPECT_FALSE(write_rule_batch(rule_file, {2, 1, 4}, rule_number));
        EXPECT_EQ(rule_number, 17);
    }
    EXPECT_FALSE(std::filesystem::exists(cut_at_nul));
}

TEST(Rule_File, reports_a_write_that_fails) {
    Rule_File rule_file = open_rule_file("/dev/full");
    std::int32_t rule_number = 0;

    ASSERT_FALSE(rule_file.open_error());
    EXPECT_EQ(write_rule_batch(rule_file, {2, 1, 4}, rule_number),
              std::make_error_code(std::errc::no_space_on_device));
    EXPECT_EQ(rule_number, 12);
}

} // namespace
