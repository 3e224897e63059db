// The one way tests run a built program: its arguments, standard input,
// standard output and errors, exit status and a time limit, in a folder of
// the test's choosing.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct Run_Setup {
    std::string program; ///< the built program's path
    std::vector<std::string> arguments = {};
    std::filesystem::path folder = "."; ///< where it runs
    std::string input = {};             ///< its standard input
    /// Instead of `input`: this path opened for reading as standard input
    /// (a folder, say), or "" for a closed standard input.
    std::optional<std::string> input_from = std::nullopt;
    /// Instead of a descriptor the test reads: this path opened for writing
    /// as standard output (/dev/full, say), or "" for a closed one.
    std::optional<std::string> output_to = std::nullopt;
    /// Instead of the above: a descriptor of the test's own as standard input.
    int input_descriptor = -1;
    /// The most bytes it may write to a file, as a full disk would stop it;
    /// none when 0.
    std::size_t file_size_limit = 0;
};

struct Run_Result {
    int status = -1; ///< the exit status, or -1 when killed or it hung
    std::string output;
    std::string errors;
};

/// A started program; the destructor kills it if it still runs.
class Program_Run {
public:
    /// Starts the program; throws std::runtime_error when it cannot.
    explicit Program_Run(const Run_Setup& setup);
    ~Program_Run();
    Program_Run(const Program_Run&) = delete;
    Program_Run& operator=(const Program_Run&) = delete;
    Program_Run(Program_Run&&) = delete;
    Program_Run& operator=(Program_Run&&) = delete;

    void kill_now() const;
    /// Waits for the end (killing the program after `patience`) and returns
    /// its status and what it wrote.
    Run_Result wait(std::chrono::seconds patience = std::chrono::seconds(30));

private:
    std::filesystem::path files_; ///< its captured input, output and errors
    pid_t pid_ = -1;
};

/// Runs a program to its end.
Run_Result run_program(const Run_Setup& setup,
                       std::chrono::seconds patience = std::chrono::seconds(30));
