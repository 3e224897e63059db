// rule_check as the built program: beside rule_writer, and at its standard
// streams.
#include "expected_rules.h"
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

// rule_writer and rule_check, both built, held to one rule-line format: what
// a scripted session writes, the checker reads without a malformed line.
namespace {

TEST(Writer_And_Checker, agree_on_the_rule_line) {
    const Scratch_Folder folder;
    // SDEF OWN -> NEU from 0, DOFF OPP -> DDEF from -5, SDEF OWN -> ONEU from 7.
    const std::string session = "rules.txt\n2\n1\n4\nn\ny\nrules.txt\n7 3 1\ny\n-5\ny\n"
                                "rules.txt\n2 1 5\nn\nn\n";

    ASSERT_EQ(
        run_program({built_program("rule_writer"), {}, folder.path(), session}).status,
        0);
    const Run_Result report =
        run_program({built_program("rule_check"), {"rules.txt"}, folder.path()});
    const Run_Result missing =
        run_program({built_program("rule_check"),
                     {"--missing", "-"},
                     folder.path(),
                     read_file(folder.path() / "rules.txt").value_or("")});

    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.output.substr(0, report.output.find("\n\n") + 1),
              "Rules read:                        36\n"
              "Files:                             1\n"
              "Situations covered:                24 of 252\n"
              "Conflicting situations:            12\n"
              "Rules repeated word for word:      0\n"
              "Rule numbers used more than once:  12\n"
              "Malformed lines:                   0\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(std::count(missing.output.begin(), missing.output.end(), '\n'), 252 - 24);
}

} // namespace

// The built rule_check at its standard streams: its options, standard output
// that cannot be written, and standard input that is closed.
namespace {

const std::string usage = "usage: rule_check [--missing] FILE...\n"
                          "       rule_check --help | --version\n";

struct Option_Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
    int status;
};

const Option_Case option_cases[] = {
    {"unknown",
     {"--all", "a"},
     "",
     "rule_check: unknown option '--all': rule_check knows --missing, --help and "
     "--version\n" +
         usage,
     2},
    {"none", {}, "", "rule_check: cannot check: no rule file named\n" + usage, 2},
    {"no_file_but_missing",
     {"--missing"},
     "",
     "rule_check: cannot check: no rule file named\n" + usage,
     2},
};

TEST(Rule_Check_Program, answers_its_options) {
    for (const Option_Case& option_case : option_cases) {
        SCOPED_TRACE(option_case.name);
        const Run_Result run =
            run_program({built_program("rule_check"), option_case.arguments, "/"});

        EXPECT_EQ(run.status, option_case.status);
        EXPECT_EQ(run.output, option_case.output);
        EXPECT_EQ(run.errors, option_case.errors);
    }
}

struct Output_Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string output_to; ///< "" for a closed standard output
    std::string reason;
};

const Output_Case output_cases[] = {
    {"report_to_a_full_disk", {"rules.txt"}, "/dev/full", "No space left on device"},
    {"missing_situations_to_a_full_disk",
     {"--missing", "rules.txt"},
     "/dev/full",
     "No space left on device"},
    {"help_to_a_full_disk", {"--help"}, "/dev/full", "No space left on device"},
    {"version_to_a_full_disk", {"--version"}, "/dev/full", "No space left on device"},
    {"report_to_a_closed_output", {"rules.txt"}, "", "Bad file descriptor"},
};

TEST(Rule_Check_Program, tells_that_standard_output_cannot_be_written) {
    const Scratch_Folder folder;
    write_file(folder.path() / "rules.txt", expected_batch(0, "SDEF", "OWN", "NEU"));
    for (const Output_Case& output_case : output_cases) {
        SCOPED_TRACE(output_case.name);
        Run_Setup setup{built_program("rule_check"), output_case.arguments,
                        folder.path()};
        setup.output_to = output_case.output_to;

        const Run_Result run = run_program(setup);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, "rule_check: cannot write standard output: " +
                                  output_case.reason + "\n");
    }
}

// Were standard input left closed, the rule file would take its descriptor
// and be read a second time as "-".
TEST(Rule_Check_Program, tells_that_a_closed_standard_input_cannot_be_read) {
    const Scratch_Folder folder;
    write_file(folder.path() / "rules.txt", expected_batch(0, "SDEF", "OWN", "NEU"));
    Run_Setup setup{built_program("rule_check"), {"rules.txt", "-"}, folder.path()};
    setup.input_from = "";

    const Run_Result run = run_program(setup);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "rule_check: cannot read standard input: Bad file descriptor\n");
}

} // namespace
