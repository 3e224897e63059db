// The one way tests run a built program: its arguments, standard input,
// standard output and errors, exit status and a time limit, in a folder of
// the test's choosing; fed from files, or live through pipes or a terminal.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

/// How the test talks to a running program.
enum class Connection {
    files,    ///< input from a file; output and errors captured in files
    pipes,    ///< input and output through pipes the test holds; errors captured
    terminal, ///< a pseudo-terminal the test holds for input, output and errors
};

/// The path of the built program `name`, such as "rule_check".
std::string built_program(const std::string& name);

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
    /// Instead of output_to: a descriptor of the test's own as standard output.
    int output_descriptor = -1;
    /// The most bytes it may write to a file (RLIMIT_FSIZE); none when 0.
    std::size_t file_size_limit = 0;
    /// Runs it as the user and group nobody (65534), as a user with no rights
    /// to the test's files; the test must run as root.
    bool as_nobody = false;
    Connection connection = Connection::files;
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

    /// For a live connection: where the test writes the program's input,
    /// and reads its output.
    int to_program() const { return to_program_; }
    int from_program() const { return from_program_; }

    void kill_now() const;
    /// Waits for the end (killing the program after `patience`) and returns
    /// its status and what it wrote to the files that captured it.
    Run_Result wait(std::chrono::seconds patience = std::chrono::seconds(30));

private:
    /// The program itself, or a copy that the user nobody may run.
    std::string program_to_run(const Run_Setup& setup) const;
    void start_live(const Run_Setup& setup, const std::vector<char*>& argv,
                    const std::vector<char*>& envp);

    std::filesystem::path files_; ///< its captured input, output and errors
    pid_t pid_ = -1;
    int to_program_ = -1;
    int from_program_ = -1;
};

/// Runs a program to its end.
Run_Result run_program(const Run_Setup& setup,
                       std::chrono::seconds patience = std::chrono::seconds(30));

/// Whether some process waits for a lock on the file, as /proc/locks shows
/// a waiter with "->".
bool someone_waits_for(const std::filesystem::path& file);

/// A program's path, found on PATH as the shell finds it, or "".
std::string find_on_path(const std::string& program);
