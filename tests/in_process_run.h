// Runs a program's work in the test's own process, for the tests that look
// at its output and messages without starting the built program.
#pragma once

#include "console/messages.h"
#include "console/program.h"

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// What a run gave: its exit status, standard output and standard error.
struct In_Process_Run {
    int status;
    std::string output;
    std::string errors;
};

/// Writes `files` into `folder` and runs `program`'s work there, with `input`
/// as standard input.
In_Process_Run run_in_process(const Program& program,
                              const std::filesystem::path& folder,
                              const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& files,
                              const std::string& input = "");
