// The built program at a real terminal and behind pipes. Each reply is typed
// only once its prompt has arrived, so a prompt left unflushed in a buffer
// stalls the session and fails the test; a terminal's line buffering can hide
// a missing flush that a pipe exposes, so both are driven.
#include "dialogue/dialogue_texts.h"
#include "expected_rules.h"
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Far beyond what any prompt takes; reached only when the program stalls.
constexpr auto patience = std::chrono::seconds(30);

struct Step {
    std::string prompt; ///< the end of the text to wait for
    std::string reply;  ///< what to type then
};

Run_Setup live_setup(const std::filesystem::path& folder, Connection connection) {
    Run_Setup setup{built_program("rule_writer"), {}, folder};
    setup.connection = connection;
    return setup;
}

/// The program running in a folder of its own, at a terminal or behind pipes,
/// and what it has written so far.
class Running_Program {
public:
    Running_Program(const std::filesystem::path& folder, Connection connection)
        : run_(live_setup(folder, connection)) {}

    /// Waits until `text` arrives after whatever was awaited before.
    bool await(const std::string& text);
    void type(const std::string& reply) const;
    /// Reads what is left and returns the exit status and errors.
    Run_Result finish();
    const std::string& output() const { return output_; }

private:
    bool read_more(Clock::time_point deadline);

    Program_Run run_;
    std::string output_;
    std::size_t awaited_ = 0;
};

bool Running_Program::read_more(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd ready{run_.from_program(), POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t got = read(run_.from_program(), buffer, sizeof buffer);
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
    EXPECT_EQ(write(run_.to_program(), reply.data(), reply.size()),
              static_cast<ssize_t>(reply.size()));
}

Run_Result Running_Program::finish() {
    while (read_more(Clock::now() + patience)) {
    }
    return run_.wait(std::chrono::duration_cast<std::chrono::seconds>(patience));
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
    Running_Program program(folder.path(), Connection::terminal);

    ASSERT_NO_FATAL_FAILURE(run_steps(program, two_passes));
    ASSERT_TRUE(program.await(stopping)) << program.output();

    EXPECT_EQ(program.finish().status, 0);
    EXPECT_EQ(read_file(folder.path() / "rules.txt"), two_passes_rules);
}

TEST(Console, ends_on_ctrl_d_at_the_file_name) {
    const Scratch_Folder folder;
    Running_Program program(folder.path(), Connection::terminal);

    ASSERT_NO_FATAL_FAILURE(run_steps(program, {{file_prompt, "r\n"},
                                                {menu_1, "2 1 4\n"},
                                                {start_question, "n\n"},
                                                {keep_going, "y\n"},
                                                {file_prompt, "\x04"}}));

    EXPECT_EQ(program.finish().status, 0);
    EXPECT_EQ(read_file(folder.path() / "r"), expected_batch(0, "SDEF", "OWN", "NEU"));
}

TEST(Console, answers_a_script_behind_pipes) {
    const Scratch_Folder folder;
    Running_Program program(folder.path(), Connection::pipes);

    ASSERT_NO_FATAL_FAILURE(run_steps(program, two_passes));

    const Run_Result result = program.finish();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(program.output(), two_passes_output);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(folder.path() / "rules.txt"), two_passes_rules);
}

// Standard output named as the rule file: the batch stands where it is
// written in the dialogue, not over it.
TEST(Console, writes_a_batch_for_standard_output_in_order) {
    const Scratch_Folder folder;

    const Run_Result run = run_program({built_program("rule_writer"),
                                        {},
                                        folder.path(),
                                        "/dev/stdout\n2 1 4\nn\nn\n"});

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, file_prompt + menus + start_question + generating +
                              expected_batch(0, "SDEF", "OWN", "NEU") + keep_going +
                              stopping);
}

} // namespace
