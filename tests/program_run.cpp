// Starting, waiting for and killing a built program, with its standard
// descriptors set up before it starts.
#include "program_run.h"

#include "scratch_folder.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// -1 asks for the descriptor to be closed.
int open_or_closed(const std::string& path, int flags) {
    return path.empty() ? -1 : open(path.c_str(), flags, 0644);
}

// In the child, between fork and exec, only calls that are safe there; every
// descriptor is made before any is put in place.
[[noreturn]] void exec_program(const Run_Setup& setup, const std::vector<char*>& argv,
                               int in, int out, int err) {
    const int wanted[] = {in, out, err};
    const bool closed_in = setup.input_from && setup.input_from->empty();
    const bool closed_out = setup.output_to && setup.output_to->empty();
    const bool closed[] = {closed_in, closed_out, false};
    bool ready = true;
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (closed[descriptor]) {
            close(descriptor);
        } else {
            ready = ready && dup2(wanted[descriptor], descriptor) == descriptor;
        }
    }
    if (ready && chdir(setup.folder.c_str()) == 0) {
        execv(argv[0], argv.data());
    }
    _exit(127);
}

} // namespace

Program_Run::Program_Run(const Run_Setup& setup) {
    char pattern[] = "/tmp/program_run.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot make a folder for a run's output");
    }
    files_ = pattern;
    write_file(files_ / "input", setup.input);
    std::vector<std::string> words = {setup.program};
    words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char*> argv(words.size() + 1, nullptr); // ends in the null exec wants
    std::transform(words.begin(), words.end(), argv.begin(),
                   [](std::string& word) { return word.data(); });
    const int in =
        setup.input_descriptor >= 0
            ? setup.input_descriptor
            : open_or_closed(setup.input_from.value_or(files_ / "input"), O_RDONLY);
    const int out = open_or_closed(setup.output_to.value_or(files_ / "output"),
                                   O_WRONLY | O_CREAT | O_TRUNC);
    const int err =
        open((files_ / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
        exec_program(setup, argv, in, out, err);
    }
    for (const int descriptor : {in, out, err}) {
        if (descriptor >= 0 && descriptor != setup.input_descriptor) {
            close(descriptor);
        }
    }
    if (pid_ < 0) {
        throw std::runtime_error("cannot start " + setup.program);
    }
}

Program_Run::~Program_Run() {
    if (pid_ > 0) {
        kill_now();
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(files_, ignored);
}

void Program_Run::kill_now() const {
    kill(pid_, SIGKILL);
}

Run_Result Program_Run::wait(std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    Run_Result result;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill_now();
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pid_ = -1;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = read_file(files_ / "output").value_or("");
    result.errors = read_file(files_ / "errors").value_or("");
    return result;
}

Run_Result run_program(const Run_Setup& setup, std::chrono::seconds patience) {
    Program_Run run(setup);
    return run.wait(patience);
}
