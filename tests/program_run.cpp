// Starting, waiting for and killing a built program, with its standard
// descriptors set up before it starts.
#include "program_run.h"

#include "scratch_folder.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// -1 asks for the descriptor to be closed.
int open_or_closed(const std::string& path, int flags) {
    return path.empty() ? -1 : open(path.c_str(), flags, 0644);
}

#ifdef COVERAGE_DATA_FILES
// A folder that anyone may enter, in which each coverage data file the
// programs write at their end is a link to /dev/null; made once.
const fs::path& coverage_not_kept() {
    struct Links {
        Scratch_Folder folder;
        Links() {
            fs::permissions(folder.path(),
                            fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::add);
            std::istringstream names(COVERAGE_DATA_FILES);
            for (std::string name; names >> name;) {
                fs::create_symlink("/dev/null", folder.path() / name);
            }
        }
    };
    static const Links links;
    return links.folder.path();
}
#endif

// The test's environment for the program. Built to count coverage, a program
// run as nobody, or under a file-size limit, writes its counts to /dev/null:
// it may not write the build's data files, or would cut them at the limit,
// and the counting code's complaints would stand in the standard error the
// test compares.
std::vector<std::string> environment_for([[maybe_unused]] const Run_Setup& setup) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
#ifdef COVERAGE_DATA_FILES
    if (setup.as_nobody || setup.file_size_limit > 0) {
        // Every folder stripped: the file's name alone, in that folder.
        environment.push_back("GCOV_PREFIX=" + coverage_not_kept().string());
        environment.emplace_back("GCOV_PREFIX_STRIP=1000");
    }
#endif
    return environment;
}

// A null-terminated array of pointers into `variables`, for exec.
std::vector<char*> pointers_to(std::vector<std::string>& variables) {
    std::vector<char*> pointers(variables.size() + 1, nullptr);
    std::transform(variables.begin(), variables.end(), pointers.begin(),
                   [](std::string& variable) { return variable.data(); });
    return pointers;
}

// In the child, between fork and exec, only calls that are safe there. The
// standard descriptors are in place; -1 leaves one as it is.
[[noreturn]] void exec_program(const Run_Setup& setup, const std::vector<char*>& argv,
                               const std::vector<char*>& envp, const int (&wanted)[3]) {
    bool ready = true;
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (wanted[descriptor] == -2) {
            close(descriptor);
        } else if (wanted[descriptor] >= 0) {
            ready = ready && dup2(wanted[descriptor], descriptor) == descriptor;
        }
    }
    if (setup.file_size_limit > 0) {
        // SIGXFSZ takes its default: whether a write past the limit ends the
        // program or fails with EFBIG is the program's own choice.
        const rlimit limit{setup.file_size_limit, setup.file_size_limit};
        ready = ready && setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                std::signal(SIGXFSZ, SIG_DFL) != SIG_ERR;
    }
    if (setup.as_nobody) {
        constexpr id_t nobody = 65534;
        ready = ready && setgroups(0, nullptr) == 0 && setgid(nobody) == 0 &&
                setuid(nobody) == 0;
    }
    if (ready && chdir(setup.folder.c_str()) == 0) {
        execve(argv[0], argv.data(), envp.data());
    }
    _exit(127);
}

// -2 asks for the descriptor to be closed.
int standard_input(const Run_Setup& setup, const fs::path& input_file) {
    if (setup.input_descriptor >= 0) {
        return setup.input_descriptor;
    }
    const int in = open_or_closed(setup.input_from.value_or(input_file), O_RDONLY);
    return in < 0 && setup.input_from && setup.input_from->empty() ? -2 : in;
}

int standard_output(const Run_Setup& setup, const fs::path& output_file) {
    if (setup.output_descriptor >= 0) {
        return setup.output_descriptor;
    }
    const int out = open_or_closed(setup.output_to.value_or(output_file),
                                   O_WRONLY | O_CREAT | O_TRUNC);
    return out < 0 && setup.output_to && setup.output_to->empty() ? -2 : out;
}

void close_all(std::initializer_list<int> descriptors) {
    for (const int descriptor : descriptors) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

} // namespace

std::string built_program(const std::string& name) {
    return std::string(BUILT_PROGRAMS_FOLDER) + "/" + name;
}

std::string Program_Run::program_to_run(const Run_Setup& setup) const {
    if (!setup.as_nobody) {
        return setup.program;
    }
    // The build folder may sit where only its owner may enter (a clone in
    // root's home): nobody runs a copy from a folder anyone may enter.
    const fs::path copy = files_ / fs::path(setup.program).filename();
    fs::copy_file(setup.program, copy);
    fs::permissions(files_, fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    return copy.string();
}

Program_Run::Program_Run(const Run_Setup& setup) {
    char pattern[] = "/tmp/program_run.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot make a folder for a run's output");
    }
    files_ = pattern;
    write_file(files_ / "input", setup.input);
    std::vector<std::string> words = {program_to_run(setup)};
    words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char*> argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), argv.begin(),
                   [](std::string& word) { return word.data(); });
    std::vector<std::string> environment = environment_for(setup);
    const std::vector<char*> envp = pointers_to(environment);
    if (setup.connection != Connection::files) {
        start_live(setup, argv, envp);
        return;
    }
    const int in = standard_input(setup, files_ / "input");
    const int out = standard_output(setup, files_ / "output");
    const int err =
        open((files_ / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
        exec_program(setup, argv, envp, {in, out, err});
    }
    close_all({in == setup.input_descriptor ? -1 : in,
               out == setup.output_descriptor ? -1 : out, err});
    if (pid_ < 0) {
        throw std::runtime_error("cannot start " + setup.program);
    }
}

void Program_Run::start_live(const Run_Setup& setup, const std::vector<char*>& argv,
                             const std::vector<char*>& envp) {
    if (setup.connection == Connection::terminal) {
        pid_ = forkpty(&to_program_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            exec_program(setup, argv, envp, {-1, -1, -1});
        }
        from_program_ = pid_ > 0 ? dup(to_program_) : -1;
    } else {
        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
        const int err =
            open((files_ / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (pipe(in) == 0 && pipe(out) == 0) {
            pid_ = fork();
        }
        if (pid_ == 0) {
            close_all({in[1], out[0]});
            exec_program(setup, argv, envp, {in[0], out[1], err});
        }
        close_all({in[0], out[1]});
        if (err >= 0) {
            close(err);
        }
        to_program_ = in[1];
        from_program_ = out[0];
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
    close_all({to_program_, from_program_});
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

std::string find_on_path(const std::string& program) {
    const char* const path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return "";
}

bool someone_waits_for(const std::filesystem::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        return false;
    }
    const std::string inode = ":" + std::to_string(status.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos &&
            line.find(inode) != std::string::npos) {
            return true;
        }
    }
    return false;
}
