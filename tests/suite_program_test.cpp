// The suite as a whole: built and installed, and what each of its programs
// answers before its work.
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The suite as it is built and installed: a plain configure looks for none
// of the test tools, `cmake --install` puts every program and its manual page,
// and nothing else, under the prefix, and each page shows under man without a
// warning from groff, points to every other program of the suite, makes a
// whatis entry and carries the suite's version.
namespace {

namespace fs = std::filesystem;

// The names of the suite's programs, each with a manual page man/NAME.1.
std::vector<std::string> suite_programs() {
    std::istringstream names(SUITE_PROGRAMS);
    std::vector<std::string> programs;
    for (std::string name; names >> name;) {
        programs.push_back(name);
    }
    return programs;
}

// The source of a program's manual page.
fs::path manual_page(const std::string& program) {
    return fs::path(PROJECT_SOURCE_FOLDER) / "man" / (program + ".1");
}

// Every file under `folder`, as a path relative to it.
std::set<std::string> files_under(const fs::path& folder) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) {
            files.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return files;
}

// Says which file differs, rather than printing both contents.
testing::AssertionResult same_content(const fs::path& copy, const fs::path& original) {
    const std::optional<std::string> original_content = read_file(original);
    if (!original_content) {
        return testing::AssertionFailure() << "cannot read " << original;
    }
    if (read_file(copy) != original_content) {
        return testing::AssertionFailure() << copy << " is not a copy of " << original;
    }
    return testing::AssertionSuccess();
}

bool is_executable(const fs::path& file) {
    const fs::perms owner_runs = fs::status(file).permissions() & fs::perms::owner_exec;
    return owner_runs != fs::perms::none;
}

TEST(Install, puts_each_program_and_its_page_under_the_prefix) {
    const Scratch_Folder prefix;
    const Run_Result install = run_program(
        {CMAKE_PROGRAM,
         {"--install", PROJECT_BUILD_FOLDER, "--prefix", prefix.path().string()}});
    ASSERT_EQ(install.status, 0) << install.errors;

    std::set<std::string> expected;
    for (const std::string& program : suite_programs()) {
        SCOPED_TRACE(program);
        const std::string binary = "bin/" + program;
        const std::string page = "share/man/man1/" + program + ".1";
        expected.insert({binary, page});

        EXPECT_TRUE(same_content(prefix.path() / binary,
                                 fs::path(PROJECT_BUILD_FOLDER) / program));
        EXPECT_TRUE(is_executable(prefix.path() / binary));
        EXPECT_TRUE(same_content(prefix.path() / page, manual_page(program)));
    }
    EXPECT_EQ(files_under(prefix.path()), expected);
}

// Configures a preset in a scratch folder with every place CMake looks for
// packages and programs hidden, so that any search it makes fails; the
// compiler and Ninja are given by path.
Run_Result configure_blind(const std::string& preset, const fs::path& build_folder) {
    return run_program({CMAKE_PROGRAM,
                        {"--preset", preset, "-B", build_folder.string(),
                         std::string("-DCMAKE_CXX_COMPILER=") + CXX_COMPILER,
                         std::string("-DCMAKE_MAKE_PROGRAM=") + MAKE_PROGRAM,
                         "-DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF",
                         "-DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF",
                         "-DCMAKE_FIND_USE_CMAKE_ENVIRONMENT_PATH=OFF",
                         "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
                         "-DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF"},
                        PROJECT_SOURCE_FOLDER});
}

// The test preset is the control: were the hiding to fail, it would
// configure too, and the default preset's success would prove nothing.
TEST(Build, plain_configure_needs_no_test_tool) {
    const Scratch_Folder scratch;
    const Run_Result plain = configure_blind("default", scratch.path() / "default");
    const Run_Result tested = configure_blind("test", scratch.path() / "test");

    EXPECT_EQ(plain.status, 0) << plain.output << plain.errors;
    EXPECT_FALSE(fs::exists(scratch.path() / "default/tests"));
    EXPECT_NE(tested.status, 0);
    EXPECT_NE(tested.errors.find("GTest"), std::string::npos) << tested.errors;
}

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
            const std::size_t see_also = shown.output.find("\nSEE ALSO\n");
            for (const std::string& other : suite_programs()) {
                if (other != program) {
                    EXPECT_NE(shown.output.find(other + "(1)", see_also),
                              std::string::npos)
                        << "SEE ALSO leaves out " << other;
                }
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

// What every program of the suite answers before its work: its version, its
// help, which lists the options its manual page lists, and a wrong option,
// refused with the usage that --help begins with.
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// The text of a man macro line's arguments as they print, fonts aside:
/// `.BI \-\-range " VARIABLE" = LOW : HIGH` is "--range VARIABLE=LOW:HIGH".
std::string printed_arguments(const std::string& line) {
    std::string text;
    bool quoted = false;
    for (std::size_t at = line.find(' '); at != std::string::npos && at < line.size();
         ++at) {
        const char c = line[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && at + 1 < line.size()) {
            text += line[++at];
        } else if (c != ' ' || quoted) {
            text += c;
        }
    }
    return text;
}

/// The options the manual page lists under OPTIONS, each with its value.
std::vector<std::string> manual_options(const std::string& program) {
    const std::optional<std::string> page =
        read_file(std::string(PROJECT_SOURCE_FOLDER) + "/man/" + program + ".1");
    if (!page) {
        ADD_FAILURE() << "no manual page for " << program;
        return {};
    }
    std::vector<std::string> options;
    bool in_options = false;
    const std::vector<std::string> lines = lines_of(*page);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].rfind(".SH", 0) == 0) {
            in_options = lines[index] == ".SH OPTIONS";
        } else if (in_options && lines[index] == ".TP" && index + 1 < lines.size()) {
            options.push_back(printed_arguments(lines[index + 1]));
        }
    }
    return options;
}

/// The options --help lists under "Options:", each with its value: the lines
/// that start "  -", up to the gap before the help.
std::vector<std::string> help_options(const std::string& help) {
    std::vector<std::string> options;
    bool in_options = false;
    for (const std::string& line : lines_of(help)) {
        if (line.empty() || line == "Options:") {
            in_options = !line.empty();
        } else if (in_options && line.rfind("  -", 0) == 0) {
            options.push_back(line.substr(2, line.find("   ", 2) - 2));
        }
    }
    return options;
}

TEST(Program_Front, every_program_answers_alike_before_its_work) {
    for (const std::string& program : suite_programs()) {
        SCOPED_TRACE(program);
        const Scratch_Folder folder;
        const Run_Result version = run_program({built_program(program), {"--version"}});
        const Run_Result help =
            run_program({built_program(program), {"--help", "--nonsense"}});
        const Run_Result wrong =
            run_program({built_program(program), {"--nonsense"}, folder.path()});

        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.output, program + " " SUITE_VERSION "\n");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.errors, "");
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.output, "");
        const std::string refusal = std::string(program)
                                        .append(": unknown option '--nonsense': ")
                                        .append(program)
                                        .append(" knows ");
        ASSERT_EQ(wrong.errors.substr(0, refusal.size()), refusal);
        const std::string usage =
            wrong.errors.substr(wrong.errors.find("\nusage: ") + 1);
        EXPECT_EQ(help.output.substr(0, usage.size() + 1), usage + "\n");
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST(Program_Front, help_lists_the_options_the_manual_page_lists) {
    for (const std::string& program : suite_programs()) {
        SCOPED_TRACE(program);
        const Run_Result help = run_program({built_program(program), {"--help"}});

        EXPECT_EQ(help_options(help.output), manual_options(program));
    }
}

} // namespace
