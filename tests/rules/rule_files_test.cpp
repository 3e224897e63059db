// Reading rule files as the built readers do: whole passes only while a
// writer appends, and standard input that has nothing yet.
#include "expected_rules.h"
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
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
