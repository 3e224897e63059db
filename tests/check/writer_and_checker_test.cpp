// rule_writer and rule_check, both built, held to one rule-line format: what
// a scripted session writes, the checker reads without a malformed line.
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/wait.h>

namespace {

int run_in(const std::filesystem::path& folder, const std::string& command) {
    const std::string line = "cd '" + folder.string() + "' && " + command;
    // The shell is the point here: it pipes files through both programs.
    const int status = std::system(line.c_str()); // NOLINT(cert-env33-c)
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Writer_And_Checker, agree_on_the_rule_line) {
    const Scratch_Folder folder;
    // SDEF OWN -> NEU from 0, DOFF OPP -> DDEF from -5, SDEF OWN -> ONEU from 7.
    write_file(folder.path() / "session",
               "rules.txt\n2\n1\n4\nn\ny\nrules.txt\n7 3 1\ny\n-5\ny\n"
               "rules.txt\n2 1 5\nn\nn\n");

    ASSERT_EQ(run_in(folder.path(), "'" RULE_WRITER_PROGRAM "' < session > /dev/null"),
              0);
    EXPECT_EQ(run_in(folder.path(), "'" RULE_CHECK_PROGRAM "' rules.txt > report"), 1);
    EXPECT_EQ(run_in(folder.path(),
                     "'" RULE_CHECK_PROGRAM "' --missing - < rules.txt > missing"),
              1);

    const std::string report = read_file(folder.path() / "report");
    EXPECT_EQ(report.substr(0, report.find("\n\n") + 1),
              "Rules read:                        36\n"
              "Files:                             1\n"
              "Situations covered:                24 of 252\n"
              "Conflicting situations:            12\n"
              "Rules repeated word for word:      0\n"
              "Rule numbers used more than once:  12\n"
              "Malformed lines:                   0\n");
    const std::string missing = read_file(folder.path() / "missing");
    EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 252 - 24);
}

} // namespace
