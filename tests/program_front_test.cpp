// What every program of the suite answers before its work: its version, its
// help, which lists the options its manual page lists, and a wrong option,
// refused with the usage that --help begins with.
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> suite_programs() {
    std::istringstream names(SUITE_PROGRAMS);
    std::vector<std::string> programs;
    for (std::string name; names >> name;) {
        programs.push_back(name);
    }
    return programs;
}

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
