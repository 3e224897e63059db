// The manual pages as man shows them: no warning from groff at common
// terminal widths, the sections every page has, a NAME line that makes a
// whatis entry, and the suite's version in the title line.
#include "program_run.h"
#include "scratch_folder.h"
#include "suite_programs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// man and lexgrog come with Debian's man-db, which a fresh machine has.
testing::AssertionResult is_there(const fs::path& path, const std::string& program) {
    if (path.is_absolute() && fs::exists(path)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << program
           << " is missing: install Debian's man-db (apt-get install man-db)";
}

TEST(Manual_Page, renders_without_a_warning_with_every_section) {
    ASSERT_TRUE(is_there(MAN_PROGRAM, "man"));
    const char* const sections[] = {"NAME",        "SYNOPSIS",    "DESCRIPTION",
                                    "EXIT STATUS", "DIAGNOSTICS", "EXAMPLES",
                                    "SEE ALSO"};
    for (const char* width : {"80", "60"}) {
        // man reads the width from here when its output is not a terminal.
        ASSERT_EQ(setenv("MANWIDTH", width, 1), 0);
        for (const std::string& program : suite_programs()) {
            SCOPED_TRACE(program + " at width " + width);
            const Run_Result shown = run_program(
                {MAN_PROGRAM, {"--warnings=w", "-l", manual_page(program).string()}});

            EXPECT_EQ(shown.status, 0);
            EXPECT_EQ(shown.errors, "");
            for (const char* section : sections) {
                EXPECT_NE(shown.output.find(std::string("\n") + section + "\n"),
                          std::string::npos)
                    << "no section " << section;
            }
        }
    }
}

TEST(Manual_Page, names_its_program_for_whatis) {
    ASSERT_TRUE(is_there(LEXGROG_PROGRAM, "lexgrog"));
    for (const std::string& program : suite_programs()) {
        SCOPED_TRACE(program);
        const Run_Result entry =
            run_program({LEXGROG_PROGRAM, {manual_page(program).string()}});

        EXPECT_EQ(entry.status, 0) << entry.errors;
        EXPECT_NE(entry.output.find(": \"" + program + " - "), std::string::npos)
            << entry.output;
    }
}

// A new version of the suite must not leave a page behind.
TEST(Manual_Page, gives_the_suite_version) {
    for (const std::string& program : suite_programs()) {
        SCOPED_TRACE(program);
        const std::optional<std::string> page = read_file(manual_page(program));
        ASSERT_TRUE(page.has_value());
        const std::size_t title = page->find("\n.TH ");
        ASSERT_NE(title, std::string::npos);
        const std::string title_line =
            page->substr(title + 1, page->find('\n', title + 1) - title - 1);

        EXPECT_NE(title_line.find("\"rule_writer " SUITE_VERSION "\""),
                  std::string::npos)
            << title_line;
    }
}

} // namespace
