// The built program at a real terminal and behind pipes. Each reply is typed
// only once its prompt has arrived, so a prompt left unflushed in a buffer
// stalls the session and fails the test; a terminal's line buffering can hide
// a missing flush that a pipe exposes, so both are driven.
#include "dialogue/dialogue_texts.h"
#include "expected_rules.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Far beyond what any prompt takes; reached only when the program stalls.
constexpr auto patience = std::chrono::seconds(30);

struct Step {
    std::string prompt; ///< the end of the text to wait for
    std::string reply;  ///< what to type then
};

/// The program running in a folder of its own, at a terminal or behind pipes.
class Running_Program {
public:
    Running_Program(const std::filesystem::path& folder, bool at_terminal);
    ~Running_Program();
    Running_Program(const Running_Program&) = delete;
    Running_Program& operator=(const Running_Program&) = delete;
    Running_Program(Running_Program&&) = delete;
    Running_Program& operator=(Running_Program&&) = delete;

    /// Waits until `text` arrives after whatever was awaited before.
    bool await(const std::string& text);
    void type(const std::string& reply) const;
    /// Reads what is left and returns the exit status, or -1 if it hangs.
    int finish();
    const std::string& output() const { return output_; }
    std::string errors() const;

private:
    bool read_more(Clock::time_point deadline);

    pid_t pid_ = -1;
    int to_program_ = -1;
    int from_program_ = -1;
    int errors_from_program_ = -1;
    std::string output_;
    std::size_t awaited_ = 0;
};

[[noreturn]] void start_program(const std::filesystem::path& folder) {
    if (chdir(folder.c_str()) == 0) {
        execl(RULE_WRITER_PROGRAM, RULE_WRITER_PROGRAM, static_cast<char*>(nullptr));
    }
    _exit(127);
}

Running_Program::Running_Program(const std::filesystem::path& folder,
                                 bool at_terminal) {
    if (at_terminal) {
        int terminal = -1;
        pid_ = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            start_program(folder);
        }
        to_program_ = terminal;
        from_program_ = dup(terminal);
        return;
    }
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            close(fd);
        }
        start_program(folder);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    to_program_ = in[1];
    from_program_ = out[0];
    errors_from_program_ = err[0];
}

Running_Program::~Running_Program() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {to_program_, from_program_, errors_from_program_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

bool Running_Program::read_more(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd ready{from_program_, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t got = read(from_program_, buffer, sizeof buffer);
    if (got <= 0) { // a terminal whose program has ended reads as an error
        return false;
    }
    // A terminal ends each line with CR LF.
    std::remove_copy(buffer, buffer + got, std::back_inserter(output_), '\r');
    return true;
}

bool Running_Program::await(const std::string& text) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
        const std::size_t found = output_.find(text, awaited_);
        if (found != std::string::npos) {
            awaited_ = found + text.size();
            return true;
        }
        if (!read_more(deadline)) {
            return false;
        }
    }
}

void Running_Program::type(const std::string& reply) const {
    EXPECT_EQ(write(to_program_, reply.data(), reply.size()),
              static_cast<ssize_t>(reply.size()));
}

int Running_Program::finish() {
    const auto deadline = Clock::now() + patience;
    while (read_more(deadline)) {
    }
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Running_Program::errors() const {
    std::string errors;
    char buffer[4096];
    ssize_t got = 0;
    while (errors_from_program_ >= 0 &&
           (got = read(errors_from_program_, buffer, sizeof buffer)) > 0) {
        errors.append(buffer, static_cast<std::size_t>(got));
    }
    return errors;
}

// Two passes into one file, the second from a start number, then "n".
const std::vector<Step> two_passes = {
    {file_prompt, "rules.txt\n"},
    {menu_1, "2\n"},
    {menu_2, "1\n"},
    {menu_3, "4\n"},
    {start_question, "n\n"},
    {keep_going, "y\n"},
    {file_prompt, "rules.txt\n"},
    {menu_1, "7\n"},
    {menu_2, "3\n"},
    {menu_3, "1\n"},
    {start_question, "y\n"},
    {start_prompt, "-5\n"},
    {keep_going, "n\n"},
};

const std::string two_passes_output =
    file_prompt + menu_1 + menu_2 + menu_3 + start_question + generating + keep_going +
    file_prompt + menu_1 + menu_2 + menu_3 + start_question + start_prompt +
    "Starting at rule number -5\n" + generating + keep_going + stopping;

const std::string two_passes_rules =
    expected_batch(0, "SDEF", "OWN", "NEU") + expected_batch(-5, "DOFF", "OPP", "DDEF");

void run_steps(Running_Program& program, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        ASSERT_TRUE(program.await(step.prompt))
            << "no prompt \"" << step.prompt << "\" after:\n"
            << program.output();
        program.type(step.reply);
    }
}

TEST(Console, answers_a_person_at_a_terminal) {
    const Scratch_Folder folder;
    Running_Program program(folder.path(), true);

    run_steps(program, two_passes);
    ASSERT_TRUE(program.await(stopping)) << program.output();

    EXPECT_EQ(program.finish(), 0);
    EXPECT_EQ(read_file(folder.path() / "rules.txt"), two_passes_rules);
}

TEST(Console, ends_on_ctrl_d_at_the_file_name) {
    const Scratch_Folder folder;
    Running_Program program(folder.path(), true);

    run_steps(program, {{file_prompt, "r\n"},
                        {menu_1, "2 1 4\n"},
                        {start_question, "n\n"},
                        {keep_going, "y\n"},
                        {file_prompt, "\x04"}});

    EXPECT_EQ(program.finish(), 0);
    EXPECT_EQ(read_file(folder.path() / "r"), expected_batch(0, "SDEF", "OWN", "NEU"));
}

TEST(Console, answers_a_script_behind_pipes) {
    const Scratch_Folder folder;
    Running_Program program(folder.path(), false);

    run_steps(program, two_passes);

    EXPECT_EQ(program.finish(), 0);
    EXPECT_EQ(program.output(), two_passes_output);
    EXPECT_EQ(program.errors(), "");
    EXPECT_EQ(read_file(folder.path() / "rules.txt"), two_passes_rules);
}

} // namespace
