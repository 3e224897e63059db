// Reading rule files as the built readers do: whole passes only while a
// writer appends, standard input that has nothing yet, a line that never
// ends, and a file holding only a byte-order mark.
#include "expected_rules.h"
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string batch = expected_batch(0, "SDEF", "OWN", "NEU");
const std::string check_report_start = "Rules read:                        12\n";

// A writer holds the exclusive lock half way through its pass; the readers
// wait for it and see the whole pass.
TEST(Rule_Files, readers_wait_for_a_writer_and_see_whole_passes) {
    for (const std::string& program :
         {built_program("rule_check"), built_program("rule_export")}) {
        SCOPED_TRACE(program);
        const Scratch_Folder folder;
        const fs::path rules = folder.path() / "rules.txt";
        const int writer =
            open(rules.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(flock(writer, LOCK_EX), 0);
        const std::size_t half = batch.size() / 2;
        ASSERT_EQ(write(writer, batch.data(), half), static_cast<ssize_t>(half));

        Program_Run reader({program, {"rules.txt"}, folder.path()});
        // A reader that does not wait has read the half pass by then.
        const auto give_up =
            std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!someone_waits_for(rules) &&
               std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(write(writer, batch.data() + half, batch.size() - half),
                  static_cast<ssize_t>(batch.size() - half));
        close(writer);
        const Run_Result run = reader.wait();

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
    }
}

// A descriptor handed over non-blocking, the rules not there yet.
TEST(Rule_Files, a_non_blocking_standard_input_is_waited_for) {
    for (const std::string& program :
         {built_program("rule_check"), built_program("rule_export")}) {
        SCOPED_TRACE(program);
        const Scratch_Folder folder;
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
        Run_Setup setup{program, {"-"}, folder.path()};
        setup.input_descriptor = ends[0];
        Program_Run reader(setup);
        close(ends[0]);

        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(write(ends[1], batch.data(), batch.size()),
                  static_cast<ssize_t>(batch.size()));
        close(ends[1]);
        const Run_Result run = reader.wait();

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        if (program == built_program("rule_check")) {
            EXPECT_EQ(run.output.substr(0, check_report_start.size()),
                      check_report_start);
        }
    }
}

} // namespace

namespace {

// `rule_view rules.txt >> rules.txt`: standard output is a file being read.
// Nothing is written into the file, and a ">" that emptied it is told;
// rule_learn's play files are kept alike.
TEST(Rule_Files, every_reader_refuses_to_write_onto_a_file_it_reads) {
    struct Row {
        const char* program;
        const char* what;
        std::vector<std::string> arguments;
    };
    const Row rows[] = {
        {"rule_check", "a rule file being checked", {"rules.txt"}},
        {"rule_export", "a rule file being exported", {"other.txt", "./rules.txt"}},
        {"rule_view", "a rule file being viewed", {"--csv", "rules.txt"}},
        {"rule_edit", "a rule file being edited", {"rules.txt"}},
        {"rule_check", "a rule file being checked", {"-"}},
        {"rule_learn", "a play file being read", {"other.txt", "./rules.txt"}},
        {"rule_learn", "a play file being read", {"-"}},
    };
    for (const Row& row : rows) {
        for (const bool appended : {true, false}) {
            SCOPED_TRACE(std::string(row.program) + " " + row.arguments.back() +
                         (appended ? " >>" : " >"));
            const Scratch_Folder folder;
            write_file(folder.path() / "rules.txt", batch);
            write_file(folder.path() / "other.txt", batch);
            const fs::path rules = folder.path() / "rules.txt";
            const int output = open(
                rules.c_str(), O_WRONLY | (appended ? O_APPEND : O_TRUNC) | O_CLOEXEC);
            ASSERT_GE(output, 0);
            Run_Setup setup{built_program(row.program), row.arguments, folder.path()};
            setup.output_descriptor = output;
            setup.input_from = rules.string();

            const Run_Result run = run_program(setup);
            close(output);

            EXPECT_EQ(run.status, 2);
            // Standard input is named as every message names it.
            const std::string file = row.arguments.back() == "-"
                                         ? ": it is standard input, "
                                         : " '" + row.arguments.back() + "': it is ";
            EXPECT_EQ(run.errors, std::string(row.program) +
                                      ": cannot write standard output" + file +
                                      row.what +
                                      (appended ? ""
                                                : ", and the shell emptied it on "
                                                  "opening it for \">\"") +
                                      "\n");
            EXPECT_EQ(read_file(rules), appended ? batch : "");
        }
    }
}

} // namespace

namespace {

// A line with no end in sight, as `tail -f` of a file without line ends
// gives it: each reader tells it as soon as it passes the longest line kept,
// while its input stays open, and a rule-file reader reads the next file.
TEST(Rule_Files, every_reader_tells_a_line_that_does_not_end_without_waiting_for_it) {
    const std::string too_long =
        ": line longer than " + std::to_string(std::size_t{1} << 20U) + " bytes";
    const std::string not_read = too_long + "; the rest of the file is not read\n";
    struct Row {
        const char* program;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    const Row rows[] = {
        {"rule_check", {"-", "rules.txt"}, 1, "<stdin>:1" + not_read},
        {"rule_export", {"-", "rules.txt"}, 1, "<stdin>:1" + not_read},
        {"rule_edit", {"rules.txt", "-"}, 1, "<stdin>:1" + not_read},
        {"rule_view", {"--csv", "-"}, 1, "<stdin>:1" + not_read},
        {"rule_eval", {"--at", "0,0,0,0", "-"}, 1, "<stdin>:1" + not_read},
        {"rule_eval",
         {"--points", "-", "rules.txt"},
         1,
         "rule_eval: <stdin>:1" + too_long + "\n"},
        {"rule_learn", {"-"}, 1, "rule_learn: <stdin>:1" + too_long + "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program + (" " + row.arguments.front()));
        const Scratch_Folder folder;
        write_file(folder.path() / "rules.txt", batch);
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        Run_Setup setup{built_program(row.program), row.arguments, folder.path()};
        setup.input_descriptor = ends[0];
        Program_Run reader(setup);
        close(ends[0]);

        // One byte past the longest line kept, and the input left open.
        const std::string bytes((std::size_t{1} << 20U) + 1, 'x');
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t got =
                send(ends[1], bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            ASSERT_GT(got, 0) << "the reader stopped reading early";
            sent += static_cast<std::size_t>(got);
        }
        const Run_Result run = reader.wait();
        close(ends[1]);

        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.errors, row.errors);
    }
}

} // namespace

namespace {

// An editor that saves an empty file with a byte-order mark: every reader
// reads it as the empty file it is, the rule files and the points and play.
TEST(Rule_Files, every_reader_reads_a_file_holding_only_a_byte_order_mark_as_empty) {
    const std::vector<std::vector<std::string>> commands = {
        {"rule_check", "rules.txt"},
        {"rule_export", "rules.txt"},
        {"rule_edit", "rules.txt"},
        {"rule_view", "--csv", "rules.txt"},
        {"rule_eval", "--at", "0,0,0,0", "rules.txt"},
        {"rule_eval", "--points", "rules.txt", "other.txt"},
        {"rule_learn", "rules.txt"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front() + " " + command.at(1));
        std::vector<Run_Result> runs;
        for (const std::string& content :
             {std::string(), std::string("\xEF\xBB\xBF")}) {
            const Scratch_Folder folder;
            write_file(folder.path() / "rules.txt", content);
            write_file(folder.path() / "other.txt", batch);
            runs.push_back(run_program(
                {built_program(command.front()),
                 std::vector<std::string>(command.begin() + 1, command.end()),
                 folder.path()}));
        }

        EXPECT_EQ(runs.at(1).status, runs.at(0).status);
        EXPECT_EQ(runs.at(1).output, runs.at(0).output);
        EXPECT_EQ(runs.at(1).errors, runs.at(0).errors);
    }
}

} // namespace
