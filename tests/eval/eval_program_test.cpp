// The built rule_eval: a standard output it cannot write, and answers that
// come out while the points are still being written to it.
#include "expected_rules.h"
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

TEST(Eval_Program, tells_when_standard_output_cannot_be_written) {
    const Scratch_Folder folder;
    write_file(folder.path() / "rules.txt", expected_batch(0, "SDEF", "OWN", "NEU"));
    struct Row {
        std::vector<std::string> arguments;
        std::optional<std::string> output_to;
        const char* reason;
    };
    for (const Row& row :
         {Row{{"--at", "1,0,0,0", "rules.txt"}, "/dev/full", "No space left on device"},
          Row{{"--explain", "--at", "1,0,0,0", "rules.txt"},
              "/dev/full",
              "No space left on device"},
          Row{{"--at", "1,0,0,0", "-o", "-", "rules.txt"},
              "",
              "Bad file descriptor"}}) {
        SCOPED_TRACE(row.reason);
        Run_Setup setup{built_program("rule_eval"), row.arguments, folder.path()};
        setup.output_to = row.output_to;
        const Run_Result run = run_program(setup);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, std::string("rule_eval: cannot write standard output: ") +
                                  row.reason + "\n");
    }
}

/// What the program has written within `patience`, as it is read.
std::string read_within(int descriptor, int patience_ms) {
    std::string text;
    pollfd ready{descriptor, POLLIN, 0};
    while (poll(&ready, 1, patience_ms) > 0) {
        char buffer[4096];
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.back() == '\n' && text.find("1,0,0,0,") != std::string::npos) {
            break;
        }
    }
    return text;
}

TEST(Eval_Program, answers_each_point_before_waiting_for_the_next) {
    const Scratch_Folder folder;
    write_file(folder.path() / "rules.txt", expected_batch(0, "SDEF", "OWN", "NEU"));
    Run_Setup setup{
        built_program("rule_eval"), {"--points", "-", "rules.txt"}, folder.path()};
    setup.connection = Connection::pipes;
    Program_Run run(setup);
    ASSERT_EQ(write(run.to_program(), "1,0,0,0\n", 8), 8);

    // The input stays open: the answer must come without its end.
    EXPECT_EQ(read_within(run.from_program(), 10000),
              "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position\n"
              "1,0,0,0,3.0000000000000004\n");
    // A line that is no point ends it, the input still open.
    ASSERT_EQ(write(run.to_program(), "end\n", 4), 4);
    const Run_Result ended = run.wait();
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.errors, "rule_eval: <stdin>:2: expected four values, "
                            "Puck_Position,Possession,Game_Score,Game_Time; found 1\n");
}

} // namespace

namespace {

// `rule_eval --points p.csv rules.txt >> p.csv` would read its own answers
// back as points: refused before a byte is written.
TEST(Eval_Program, refuses_to_answer_onto_its_points_file) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        unsigned flags; ///< how standard output opens the points file
        bool points_on_standard_input;
        std::string errors;
    };
    const Row rows[] = {
        {"appended_to",
         {"--points", "points.csv", "rules.txt"},
         O_APPEND,
         false,
         "rule_eval: cannot write standard output 'points.csv': it is the points file "
         "being read\n"},
        {"emptied_by_the_shell",
         {"--points", "points.csv", "rules.txt"},
         O_TRUNC,
         false,
         "rule_eval: cannot write standard output 'points.csv': it is the points file "
         "being read, and the shell emptied it on opening it for \">\"\n"},
        {"standard_input",
         {"--points", "-", "rules.txt"},
         O_APPEND,
         true,
         "rule_eval: cannot write standard output: it is standard input, the points "
         "file being read\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        write_file(folder.path() / "rules.txt",
                   expected_batch(0, "SDEF", "OWN", "NEU"));
        const std::filesystem::path points = folder.path() / "points.csv";
        write_file(points, "1,0,0,0\n");
        Run_Setup setup{built_program("rule_eval"), row.arguments, folder.path()};
        if (row.points_on_standard_input) {
            setup.input_from = points.string();
        }
        setup.output_descriptor =
            open(points.c_str(), O_WRONLY | O_CLOEXEC | static_cast<int>(row.flags));
        ASSERT_GE(setup.output_descriptor, 0);

        const Run_Result run = run_program(setup);
        close(setup.output_descriptor);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_EQ(read_file(points), (row.flags & O_TRUNC) != 0U ? "" : "1,0,0,0\n");
    }
}

// Standard input under a name the command line cannot tell, here a link to
// /dev/stdin, is still standard input: it cannot hold the points and a rule
// file, which would leave the points nothing to read.
TEST(Eval_Program, refuses_standard_input_as_the_points_and_a_rule_file_by_any_name) {
    const Scratch_Folder folder;
    std::filesystem::create_symlink("/dev/stdin", folder.path() / "in.csv");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--points", "in.csv", "-"},
          std::vector<std::string>{"--points", "-", "in.csv"}}) {
        SCOPED_TRACE(arguments.at(1));
        // Points on standard input, which a rule file would read first.
        Run_Setup setup{built_program("rule_eval"), arguments, folder.path()};
        setup.input = "1,0,0,0\n";

        const Run_Result run = run_program(setup);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')),
                  "rule_eval: bad --points '" + arguments.at(1) +
                      "': standard input cannot hold the points and a rule file");
    }
}

} // namespace
