// The suite's programs as the build installs them, and where the build and
// its sources are, for the tests of installing and of the manual pages.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

/// The names of the suite's programs, each with a manual page man/NAME.1.
inline std::vector<std::string> suite_programs() {
    std::istringstream names(SUITE_PROGRAMS);
    std::vector<std::string> programs;
    for (std::string name; names >> name;) {
        programs.push_back(name);
    }
    return programs;
}

/// The source of a program's manual page.
inline std::filesystem::path manual_page(const std::string& program) {
    return std::filesystem::path(PROJECT_SOURCE_FOLDER) / "man" / (program + ".1");
}
