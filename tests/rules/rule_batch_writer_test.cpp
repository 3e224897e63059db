// The batch's numbering and order, and the rule file's append, open and
// write failures.
#include "rules/rule_batch_writer.h"

#include "expected_rules.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>
#include <thread>

namespace {

// Writes batches through open_rule_file and write_rule_batch and compares the resulting files,
// byte for byte, with expected_batch. The caller holds the rule number, which each write moves on
// by twelve, past the largest number to the smallest. Other cases change what the name stands for
// between opening and writing, read through a FIFO, start after an unfinished line, or make the
// opening or the write fail.
constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();

TEST(Rule_Batch, numbers_twelve_rules_in_score_then_time_order) {
    struct Row {
        std::int32_t first;
        std::int32_t next;
    };
    // From largest - 7, eight rules reach the largest number and four more take smallest to
    // smallest + 3, so the next is smallest + 4.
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
        Rule_File_Opening opening = open_rule_file(path.string());
        ASSERT_TRUE(opening.file) << opening.error.message();
        std::int32_t rule_number = row.first;

        // A std::error_code is false when there is no error. The choices 7, 3 and 1 are DOFF, OPP
        // and DDEF in the batch expected below.
        EXPECT_FALSE(write_rule_batch(*opening.file, {7, 3, 1}, rule_number));

        EXPECT_EQ(rule_number, row.next);
        EXPECT_EQ(read_file(path), expected_batch(row.first, "DOFF", "OPP", "DDEF"));
    }
}

TEST(Rule_Batch, appends_after_earlier_lines) {
    const Scratch_Folder folder;
    const auto path = folder.path() / "rules.txt";
    const std::string earlier = expected_batch(0, "DDEF", "OWN", "DDEF") + "by hand\n";
    write_file(path, earlier);

    // Starts at 0 although the file already holds a rule 0: the number comes from the caller, not
    // from the file. It is declared outside the loop so that the second batch starts at 12.
    std::int32_t rule_number = 0;
    for (const Rule_Choice& choice : {Rule_Choice{2, 1, 4}, Rule_Choice{3, 2, 5}}) {
        Rule_File_Opening opening = open_rule_file(path.string());
        ASSERT_TRUE(opening.file) << opening.error.message();
        EXPECT_FALSE(write_rule_batch(*opening.file, choice, rule_number));
    }

    EXPECT_EQ(read_file(path), earlier + expected_batch(0, "SDEF", "OWN", "NEU") +
                                   expected_batch(12, "DNEU", "NEU", "ONEU"));
}

// A file replaced (mv new rules.txt) or deleted while the user answers the
// menus: the batch goes to the file the name names when it is written.
TEST(Rule_Batch, goes_to_the_file_its_name_names_when_written) {
    struct Row {
        const char* name;
        bool replaced; ///< else deleted
    };
    for (const Row& row : {Row{"replaced", true}, Row{"deleted", false}}) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        const auto path = folder.path() / "rules.txt";
        write_file(path, "old\n");
        Rule_File_Opening opening = open_rule_file(path.string());
        ASSERT_TRUE(opening.file) << opening.error.message();
        // The change falls between opening and writing; a descriptor kept from the opening would
        // still lead to the old file.
        if (row.replaced) {
            write_file(folder.path() / "new", "new\n");
            std::filesystem::rename(folder.path() / "new", path);
        } else {
            std::filesystem::remove(path);
        }
        std::int32_t rule_number = 0;

        EXPECT_FALSE(write_rule_batch(*opening.file, {2, 1, 4}, rule_number));

        // After a deletion the file is made anew and holds the batch alone. "old" must show up in
        // neither case.
        EXPECT_EQ(read_file(path), (row.replaced ? "new\n" : "") +
                                       expected_batch(0, "SDEF", "OWN", "NEU"));
    }
}

// A FIFO is written as any writer writes one: the batch waits for a reader,
// who sees the end of the file after it.
TEST(Rule_Batch, reaches_the_reader_of_a_fifo) {
    const Scratch_Folder folder;
    const auto path = folder.path() / "rules.fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    Rule_File_Opening opening = open_rule_file(path.string());
    ASSERT_TRUE(opening.file) << opening.error.message();
    std::optional<std::string> read;
    // The reader needs a thread of its own, as the write below waits until someone reads.
    std::thread reader([&] { read = read_file(path); });
    std::int32_t rule_number = 0;

    EXPECT_FALSE(write_rule_batch(*opening.file, {2, 1, 4}, rule_number));

    // The opening is still alive here, so the reader's end must come from the finished batch and
    // not from the opening's destruction. Joining also has to come before `read` is looked at.
    reader.join();
    EXPECT_EQ(read, expected_batch(0, "SDEF", "OWN", "NEU"));
}

// A batch never glues its first rule onto a line someone left unfinished.
TEST(Rule_Batch, starts_on_a_line_of_its_own) {
    struct Row {
        const char* label;
        std::string earlier;
        std::string separator;
    };
    const std::string batch = expected_batch(0, "SDEF", "OWN", "NEU");
    // Only a line feed ends a line, so text ending in a lone CR still gets a separator, while
    // empty text and whole lines get none.
    const Row rows[] = {
        {"new file", "", ""},
        {"whole lines", batch, ""},
        {"an unfinished rule", batch.substr(0, 100), "\n"},
        {"a hand-edited last line", "RULE 5: by hand", "\n"},
        {"a lone CR", "RULE 5: by hand\r", "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Scratch_Folder folder;
        const auto path = folder.path() / "rules.txt";
        // The new file case leaves the file out altogether, so the writer has to create it.
        if (!row.earlier.empty()) {
            write_file(path, row.earlier);
        }
        Rule_File_Opening opening = open_rule_file(path.string());
        ASSERT_TRUE(opening.file) << opening.error.message();
        std::int32_t rule_number = 0;

        EXPECT_FALSE(write_rule_batch(*opening.file, {2, 1, 4}, rule_number));

        EXPECT_EQ(read_file(path), row.earlier + row.separator + batch);
    }
}

TEST(Rule_File, refuses_a_name_it_cannot_open) {
    struct Row {
        const char* label;
        std::string name;
        std::string error;
    };
    const Scratch_Folder folder;
    const std::string missing_folder =
        (folder.path() / "missing" / "rules.txt").string();
    // The name that would be left if the text were cut at its NUL, as a C string is. The check
    // after the loop makes sure no such file was made.
    const std::string cut_at_nul = (folder.path() / "cut").string();
    const Row rows[] = {
        {"missing folder", missing_folder, "No such file or directory"},
        {"a folder", folder.path().string(), "Is a directory"},
        {"NUL in the name", cut_at_nul + std::string(1, '\0') + "rest",
         "Invalid argument"},
        {"80 bytes", std::string(80, 'n'), "file name longer than 79 bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Rule_File_Opening opening = open_rule_file(row.name);

        EXPECT_FALSE(opening.file);
        EXPECT_EQ(opening.error.message(), row.error);
    }
    EXPECT_FALSE(std::filesystem::exists(cut_at_nul));
    // This name is relative, so a file wrongly made for it would be in the working directory, not
    // the scratch folder.
    EXPECT_FALSE(std::filesystem::exists(std::string(80, 'n')));
}

TEST(Rule_File, reports_a_write_that_fails) {
    // On Linux this device opens normally and fails each write for lack of space, so the error has
    // to come from the write.
    Rule_File_Opening opening = open_rule_file("/dev/full");
    std::int32_t rule_number = 0;

    ASSERT_TRUE(opening.file) << opening.error.message();
    EXPECT_EQ(write_rule_batch(*opening.file, {2, 1, 4}, rule_number),
              std::make_error_code(std::errc::no_space_on_device));
    // The number moves on by a whole batch even though the write failed.
    EXPECT_EQ(rule_number, 12);
}

TEST(Rule_Batch, skipping_one_moves_the_number_on_as_writing_it_would) {
    // Six numbers are left up to the largest, and the other six run from smallest to smallest + 5.
    std::int32_t rule_number = largest - 5;
    skip_rule_batch(rule_number);
    EXPECT_EQ(rule_number, smallest + 6);
}

} // namespace
