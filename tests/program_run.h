// The built rule_writer run as a script runs it: standard input from a file,
// standard output and errors into files, in a folder of its own.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>

class Program_Run {
public:
    /// Starts rule_writer in `folder` reading `input`; its output and errors
    /// go to files beside `input`.
    Program_Run(const std::filesystem::path& folder,
                const std::filesystem::path& input);
    ~Program_Run();
    Program_Run(const Program_Run&) = delete;
    Program_Run& operator=(const Program_Run&) = delete;
    Program_Run(Program_Run&&) = delete;
    Program_Run& operator=(Program_Run&&) = delete;

    void kill_now() const;
    /// The exit status, or -1 when the run was killed or did not end within
    /// `patience` (it is then killed).
    int wait(std::chrono::seconds patience = std::chrono::seconds(30));
    std::string output() const;
    std::string errors() const;

private:
    pid_t pid_ = -1;
    std::filesystem::path output_;
    std::filesystem::path errors_;
};
