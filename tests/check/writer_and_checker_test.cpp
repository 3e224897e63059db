// rule_writer and rule_check, both built, held to one rule-line format: what
// a scripted session writes, the checker reads without a malformed line.
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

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
