// Starting, waiting for and killing the built rule_writer.
#include "program_run.h"

#include "scratch_folder.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// In the child, between fork and exec, only calls that are safe there.
[[noreturn]] void exec_program(const fs::path& folder, const fs::path& input,
                               const fs::path& output, const fs::path& errors) {
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in >= 0 && out >= 0 && err >= 0 && dup2(in, 0) == 0 && dup2(out, 1) == 1 &&
        dup2(err, 2) == 2 && chdir(folder.c_str()) == 0) {
        execl(RULE_WRITER_PROGRAM, RULE_WRITER_PROGRAM, static_cast<char*>(nullptr));
    }
    _exit(127);
}

} // namespace

Program_Run::Program_Run(const fs::path& folder, const fs::path& input)
    : output_(input.string() + ".out"), errors_(input.string() + ".err") {
    pid_ = fork();
    if (pid_ == 0) {
        exec_program(folder, input, output_, errors_);
    }
    if (pid_ < 0) {
        throw std::runtime_error("cannot start rule_writer");
    }
}

Program_Run::~Program_Run() {
    if (pid_ > 0) {
        kill_now();
        waitpid(pid_, nullptr, 0);
    }
}

void Program_Run::kill_now() const {
    kill(pid_, SIGKILL);
}

int Program_Run::wait(std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return -1; // the destructor kills it
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Program_Run::output() const {
    return read_file(output_);
}

std::string Program_Run::errors() const {
    return read_file(errors_);
}
