// rule_writer's command line, run as the built program: options print and
// stop, and anything else is refused before the dialogue touches a file.
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

const std::string usage = "usage: rule_writer [--help | --version]\n";

TEST(Rule_Writer, takes_only_help_and_version) {
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string output_start; ///< the start of standard output
        std::string errors;
    };
    const Row rows[] = {
        {{"--verbose"},
         2,
         "",
         "rule_writer: unknown option '--verbose': rule_writer knows --help and "
         "--version\n" +
             usage},
        {{"rules.txt"},
         2,
         "",
         "rule_writer: unexpected argument 'rules.txt': rule_writer asks for its "
         "file names\n" +
             usage},
        {{"rules.txt", "--version"}, 0, "rule_writer 1.0.0\n", ""},
        {{"--verbose", "--help"}, 0, usage + "\nWrites the rule base", ""},
        {{"rules.txt", "--version", "-x"}, 0, "rule_writer 1.0.0\n", ""},
        {{"-"},
         2,
         "",
         "rule_writer: unexpected argument '-': rule_writer asks for its file names\n" +
             usage},
        // As for every program, what follows "--" is no option: not even --help.
        {{"--", "--help"},
         2,
         "",
         "rule_writer: unexpected argument '--help': rule_writer asks for its file "
         "names\n" +
             usage},
        {{"-\x1b[2J"},
         2,
         "",
         "rule_writer: unknown option '-\\x1b[2J': rule_writer knows --help and "
         "--version\n" +
             usage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        const Scratch_Folder folder;

        // A dialogue would take this input and write rules.txt.
        const Run_Result run = run_program({built_program("rule_writer"), row.arguments,
                                            folder.path(), "rules.txt\n2 1 4\nn\nn\n"});

        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.output.substr(0, row.output_start.size()), row.output_start);
        if (row.output_start.empty()) {
            EXPECT_EQ(run.output, "");
        }
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST(Rule_Writer, tells_when_its_help_cannot_be_written) {
    Run_Setup setup{built_program("rule_writer"), {"--help"}};
    setup.output_to = "/dev/full";

    const Run_Result run = run_program(setup);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "rule_writer: cannot write standard output: No space left on device\n");
}

} // namespace

namespace {

// A rule file its owner may only write: appending needs no reading.
TEST(Rule_Writer, appends_to_a_rule_file_it_may_only_write) {
    const Scratch_Folder folder;
    const std::filesystem::path rules = folder.path() / "rules.txt";
    write_file(rules, "");
    std::filesystem::permissions(rules, std::filesystem::perms::owner_write);
    Run_Setup setup{
        built_program("rule_writer"), {}, folder.path(), "rules.txt\n2 1 4\nn\nn\n"};
    setup.as_nobody = geteuid() == 0;
    if (setup.as_nobody) {
        // Root may read anything: nobody owns the file, and may only write it.
        ASSERT_EQ(chown(rules.c_str(), 65534, 65534), 0);
        std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    }

    const Run_Result run = run_program(setup);

    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::optional<std::string> text = read_file(rules);
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 12);
}

} // namespace
