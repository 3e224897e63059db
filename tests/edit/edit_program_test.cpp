// The built rule_edit on what the built rule_writer wrote: tidying a rule
// file in place into one that rule_check finds sound, doing it again to no
// effect, and leaving the output file alone when the base is malformed or
// the output cannot be written.
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

Run_Result edit_in(const fs::path& folder, const std::vector<std::string>& arguments) {
    return run_program({built_program("rule_edit"), arguments, folder});
}

/// The summary at the top of rule_check's report on `file`.
std::string check_summary(const fs::path& folder, const std::string& file) {
    const std::string report =
        run_program({built_program("rule_check"), {file}, folder}).output;
    return report.substr(0, report.find("\n\n") + 1);
}

TEST(Edit_Program, tidies_a_rule_file_in_place_into_one_rule_check_finds_sound) {
    const Scratch_Folder folder;
    // SDEF OWN -> NEU from 0, DOFF OPP -> DDEF from -5, SDEF OWN -> ONEU from 7:
    // twelve conflicts, and twelve numbers used twice.
    const std::string session = "rules.txt\n2\n1\n4\nn\ny\nrules.txt\n7 3 1\ny\n-5\ny\n"
                                "rules.txt\n2 1 5\nn\nn\n";
    ASSERT_EQ(
        run_program({built_program("rule_writer"), {}, folder.path(), session}).status,
        0);
    fs::permissions(folder.path() / "rules.txt", fs::perms::owner_read |
                                                     fs::perms::owner_write |
                                                     fs::perms::group_read);
    const Run_Result to_standard_output = edit_in(folder.path(), {"rules.txt"});
    const Run_Result in_place =
        edit_in(folder.path(), {"-o", "rules.txt", "rules.txt"});
    const std::string edited = read_file(folder.path() / "rules.txt").value_or("");
    const Run_Result again = edit_in(folder.path(), {"-o", "rules.txt", "rules.txt"});

    EXPECT_EQ(in_place.status, 0);
    EXPECT_EQ(in_place.output, "");
    EXPECT_EQ(std::count(in_place.errors.begin(), in_place.errors.end(), '\n'), 12);
    EXPECT_EQ(in_place.errors.substr(0, in_place.errors.find('\n') + 1),
              "rule_edit: conflict in 'SDEF OWN BEH 1ST': kept ONEU (rules.txt:25); "
              "dropped NEU (rules.txt:1)\n");
    EXPECT_EQ(to_standard_output.output, edited);
    EXPECT_EQ(to_standard_output.errors, in_place.errors);
    EXPECT_EQ(check_summary(folder.path(), "rules.txt"),
              "Rules read:                        24\n"
              "Files:                             1\n"
              "Situations covered:                24 of 252\n"
              "Conflicting situations:            0\n"
              "Rules repeated word for word:      0\n"
              "Rule numbers used more than once:  0\n"
              "Malformed lines:                   0\n");
    EXPECT_EQ(
        run_program({built_program("rule_check"), {"rules.txt"}, folder.path()}).status,
        0);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output + again.errors, "");
    EXPECT_EQ(read_file(folder.path() / "rules.txt"), edited);
    EXPECT_EQ(fs::status(folder.path() / "rules.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"rules.txt"});
}

TEST(Edit_Program, leaves_the_output_file_alone_when_it_cannot_edit) {
    const std::string good =
        "RULE 0: IF (Puck_Position IS SDEF) AND (Possession IS OWN) "
        "AND (Game_Score IS BEH) AND (Game_Time IS 1ST) THEN "
        "(Desired_Position IS NEU);\n";
    const std::string broken = good + "RULE 1: IF\n" + good.substr(0, 50);
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string errors; ///< "check" for rule_check's own errors
    };
    const Row rows[] = {
        {{"-o", "broken.txt", "broken.txt"}, 1, "check"},
        {{"-o", "out.txt", "--set", "* * * *=DDEF", "good.txt", "broken.txt"},
         1,
         "check"},
        {{"-o", "out.txt", "good.txt", "missing.txt"},
         2,
         "rule_edit: cannot read 'missing.txt': No such file or directory\n"},
        {{"-o", "missing/out.txt", "good.txt"},
         2,
         "rule_edit: cannot write 'missing/out.txt': No such file or directory\n"},
        {{"-o", "/dev/full", "good.txt"},
         2,
         "rule_edit: cannot write '/dev/full': No space left on device\n"},
    };
    for (const Row& row : rows) {
        const Scratch_Folder folder;
        write_file(folder.path() / "good.txt", good);
        write_file(folder.path() / "broken.txt", broken);
        write_file(folder.path() / "out.txt", "old");
        const Run_Result run = edit_in(folder.path(), row.arguments);
        const std::string check_errors =
            run_program({built_program("rule_check"), {"broken.txt"}, folder.path()})
                .errors;

        const std::string arguments = testing::PrintToString(row.arguments);
        EXPECT_EQ(run.status, row.status) << arguments;
        EXPECT_EQ(run.output, "") << arguments;
        EXPECT_EQ(run.errors, row.errors == "check" ? check_errors : row.errors)
            << arguments;
        EXPECT_EQ(read_file(folder.path() / "broken.txt"), broken) << arguments;
        EXPECT_EQ(read_file(folder.path() / "out.txt"), "old") << arguments;
        EXPECT_EQ(names_in(folder.path()),
                  (std::set<std::string>{"broken.txt", "good.txt", "out.txt"}))
            << arguments;
    }
}

TEST(Edit_Program, tells_when_standard_output_cannot_be_written) {
    const Scratch_Folder folder;
    write_file(folder.path() / "empty.txt", "");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--set", "* * * *=NEU", "empty.txt"},
          std::vector<std::string>{"-o", "-", "--set", "* * * *=NEU", "empty.txt"},
          std::vector<std::string>{"--dry-run", "--set", "* * * *=NEU", "empty.txt"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        Run_Setup setup{built_program("rule_edit"), arguments, folder.path()};
        setup.output_to = "/dev/full";
        const Run_Result run = run_program(setup);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors,
                  "rule_edit: cannot write standard output: No space left on device\n");
    }
}

} // namespace

namespace {

// An edit in place holds its file from before reading until after the
// rename: a pass rule_writer appends meanwhile waits, then goes to the new
// file, and a second edit waits, then reads the new file. The first edit is
// held between reading and renaming by a pipe it reads last.
TEST(Edit_Program, loses_nothing_written_while_it_edits_in_place) {
    struct Row {
        const char* name;
        Run_Setup meanwhile;
        std::string summary; ///< the start of rule_check's report afterwards
    };
    const Row rows[] = {
        {"a_pass_appended",
         {built_program("rule_writer"), {}, ".", "rules.txt\n3 2 5\nn\nn\n"},
         "Rules read:                        28\n"
         "Files:                             1\n"
         "Situations covered:                28 of 252\n"},
        {"a_second_edit",
         {built_program("rule_edit"),
          {"--drop", "SDEF OWN BEH *", "-o", "rules.txt", "rules.txt"}},
         "Rules read:                        12\n"
         "Files:                             1\n"
         "Situations covered:                12 of 252\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        const fs::path rules = folder.path() / "rules.txt";
        const fs::path pipe = folder.path() / "pipe";
        ASSERT_EQ(run_program({built_program("rule_writer"),
                               {},
                               folder.path(),
                               "rules.txt\n2 1 4\nn\nn\n"})
                      .status,
                  0);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

        // The first edit adds DDEF OWN BEH at every time: 16 rules.
        Program_Run edit(
            {built_program("rule_edit"),
             {"--set", "DDEF OWN BEH *=DDEF", "-o", "rules.txt", "rules.txt", "pipe"},
             folder.path()});
        // Open once the edit has read rules.txt and opens the pipe.
        const int held = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        Run_Setup meanwhile = row.meanwhile;
        meanwhile.folder = folder.path();
        Program_Run other(meanwhile);
        // One that does not wait has written to the old file by then.
        const auto give_up =
            std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!someone_waits_for(rules) &&
               std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        close(held);
        const Run_Result edited = edit.wait();
        const Run_Result written = other.wait();

        EXPECT_EQ(edited.status, 0) << edited.errors;
        EXPECT_EQ(written.status, 0) << written.errors;
        EXPECT_EQ(
            check_summary(folder.path(), "rules.txt").substr(0, row.summary.size()),
            row.summary);
    }
}

} // namespace

namespace {

/// Waits until some process waits for a lock on `file`, for at most ten
/// seconds: one that does not wait has done its work by then.
void until_someone_waits_for(const fs::path& file) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!someone_waits_for(file) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Edits in place one after another while a pass waits: the pass follows the
// file to each new one under the name, not only to the first, and reaches
// the last. Each edit is held between reading and renaming by a pipe.
TEST(Edit_Program, a_waiting_pass_follows_its_file_through_edits_one_after_another) {
    const Scratch_Folder folder;
    const fs::path rules = folder.path() / "rules.txt";
    ASSERT_EQ(run_program({built_program("rule_writer"),
                           {},
                           folder.path(),
                           "rules.txt\n2 1 4\nn\nn\n"})
                  .status,
              0);
    for (const char* pipe : {"first", "second"}) {
        ASSERT_EQ(mkfifo((folder.path() / pipe).c_str(), 0600), 0);
    }
    const auto edit_holding = [&](const char* pipe) {
        return Run_Setup{built_program("rule_edit"),
                         {"-o", "rules.txt", "rules.txt", pipe},
                         folder.path()};
    };

    // The first edit holds the file; the second waits for it, then the pass.
    Program_Run first(edit_holding("first"));
    const int first_held =
        open((folder.path() / "first").c_str(), O_WRONLY | O_CLOEXEC);
    Program_Run second(edit_holding("second"));
    until_someone_waits_for(rules);
    Program_Run writer(
        {built_program("rule_writer"), {}, folder.path(), "rules.txt\n3 2 5\nn\nn\n"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    close(first_held);
    // The second edit holds the first's file once it has read it, and the
    // pass, which waited for the first's, waits for it.
    const int second_held =
        open((folder.path() / "second").c_str(), O_WRONLY | O_CLOEXEC);
    until_someone_waits_for(rules);
    close(second_held);
    const Run_Result runs[] = {first.wait(), second.wait(), writer.wait()};

    for (const Run_Result& run : runs) {
        EXPECT_EQ(run.status, 0) << run.errors;
    }
    const std::string both = "Rules read:                        24\n"
                             "Files:                             1\n"
                             "Situations covered:                24 of 252\n";
    EXPECT_EQ(check_summary(folder.path(), "rules.txt").substr(0, both.size()), both);
}

} // namespace
