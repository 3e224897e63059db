// rule_writer as the built program: at a terminal and behind pipes, through
// faults, and at its command line.
#include "dialogue/dialogue_texts.h"
#include "expected_rules.h"
#include "program_run.h"
#include "rule_file_check.h"
#include "rules/rule_vocabulary.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <poll.h>
#include <random>
#include <thread>
#include <unistd.h>

// The built program at a real terminal and behind pipes. Each reply is typed
// only once its prompt has arrived, so a prompt left unflushed in a buffer
// stalls the session and fails the test; a terminal's line buffering can hide
// a missing flush that a pipe exposes, so both are driven.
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

// The built program through the faults a scripted session meets: runs killed
// at random moments, two runs appending to one file at once, input that ends
// anywhere, and rule files that cannot be written.
namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;

// A write(2) that SIGKILL interrupts can stop short at a page boundary of the
// file, though the program handed the whole batch over in one call.
constexpr std::size_t page_size = 4096;

/// `passes` passes of the choice `choice` into `file`, then "n".
std::string repeated_passes(const std::string& file, const std::string& choice,
                            int passes) {
    std::string input;
    for (int done = 1; done <= passes; ++done) {
        input.append(file).append("\n").append(choice).append("\nn\n");
        input.append(done < passes ? "y\n" : "n\n");
    }
    return input;
}

/// `count` batches of one choice numbered on from `first`, as that many
/// passes write them.
std::string expected_batches(std::int32_t first, int count, const std::string& choice_1,
                             const std::string& choice_2, const std::string& choice_3) {
    std::string batches;
    for (int batch = 0; batch < count; ++batch) {
        batches += expected_batch(first + batch * static_cast<int>(rules_per_batch),
                                  choice_1, choice_2, choice_3);
    }
    return batches;
}

/// rule_writer in `folder` with `input` as its standard input.
Run_Setup writer_run(const fs::path& folder, const std::string& input) {
    return {built_program("rule_writer"), {}, folder, input};
}

TEST(Faults, a_killed_run_leaves_only_whole_batches) {
    constexpr int passes = 5000;
    const std::string input = repeated_passes("rules.txt", "2 1 4", passes);
    const std::string all_batches = expected_batches(0, passes, "SDEF", "OWN", "NEU");

    // One whole run first, to spread the kills over a run's whole length.
    const auto start = std::chrono::steady_clock::now();
    {
        const Scratch_Folder folder;
        ASSERT_EQ(run_program(writer_run(folder.path(), input)).status, 0);
        ASSERT_EQ(read_file(folder.path() / "rules.txt"), all_batches);
    }
    const auto whole_run = std::chrono::duration_cast<microseconds>(
        std::chrono::steady_clock::now() - start);

    // Each kill's moment is in its failure message, and the seed that drew
    // them is printed, so that FAULT_TEST_SEED=N replays a run's kills.
    const char* const given_seed = std::getenv("FAULT_TEST_SEED");
    const auto seed = given_seed != nullptr ? static_cast<std::mt19937::result_type>(
                                                  std::strtoul(given_seed, nullptr, 10))
                                            : std::random_device{}();
    std::cout << "FAULT_TEST_SEED=" << seed << '\n';
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, whole_run.count());
    for (int kill = 0; kill < 40; ++kill) {
        const Scratch_Folder folder;
        const microseconds delay(moment(random));
        {
            Program_Run run(writer_run(folder.path(), input));
            std::this_thread::sleep_for(delay);
            run.kill_now();
            run.wait();
        }
        const std::string rules =
            read_file(folder.path() / "rules.txt").value_or(""); // killed early
        const std::size_t whole = whole_batches_length(rules);
        ASSERT_EQ(rules, all_batches.substr(0, rules.size()))
            << "killed after " << delay.count() << " us";
        if (whole != rules.size()) {
            ASSERT_EQ(rules.size() % page_size, 0U)
                << "killed after " << delay.count() << " us: a batch cut at byte "
                << rules.size() << ", not at a page boundary";
            std::cout << "note: a kill cut a write at the page boundary at byte "
                      << rules.size() << '\n';
        }
    }
}

TEST(Faults, runs_appending_at_once_keep_each_batch_whole) {
    constexpr int passes = 5000;
    const Scratch_Folder folder;
    {
        Program_Run first(
            writer_run(folder.path(), repeated_passes("rules.txt", "2 1 4", passes)));
        // The second run numbers its rules from a million, to tell them apart.
        Program_Run second(writer_run(
            folder.path(), "rules.txt\n7 3 1\ny\n1000000\ny\n" +
                               repeated_passes("rules.txt", "7 3 1", passes - 1)));
        ASSERT_EQ(first.wait().status, 0);
        ASSERT_EQ(second.wait().status, 0);
    }

    const std::string rules = read_file(folder.path() / "rules.txt").value_or("");
    ASSERT_EQ(find_broken_batch(rules), "");
    // The batches are whole, so each run's lines in file order are its batches
    // in the order it wrote them.
    std::string first_run;
    std::string second_run;
    for (std::size_t at = 0; at < rules.size();) {
        const std::size_t end = rules.find('\n', at) + 1;
        const std::string line = rules.substr(at, end - at);
        (line.find("(Puck_Position IS SDEF)") != std::string::npos ? first_run
                                                                   : second_run) +=
            line;
        at = end;
    }
    EXPECT_EQ(first_run, expected_batches(0, passes, "SDEF", "OWN", "NEU"));
    EXPECT_EQ(second_run, expected_batches(1000000, passes, "DOFF", "OPP", "DDEF"));
}

// Two passes, into a and b; the second from start number -5.
const std::string two_passes_typed = "a\n2\n1\n4\nn\ny\nb\n7\n3\n1\ny\n-5\nn\n";

/// What a run must give when its input ends after `last` bytes at most.
struct Cut {
    std::size_t last;
    std::string output;
    int status;
    std::optional<std::string> a; ///< the content of rule file a, if made
    std::optional<std::string> b;
};

const std::string batch_a = expected_batch(0, "SDEF", "OWN", "NEU");
const std::string pass_b = file_prompt + menus + start_question + start_prompt;
const std::string lost_a = "rule_writer: rules not written to 'a': input ended\n";
const std::string lost_b = "rule_writer: rules not written to 'b': input ended\n";

// Ordered by `last`: each row holds from the byte after the previous row's.
// A name cut short is still a name, a sign with no digit is a refused start
// number, and an answer needs the line end before it and its letter.
const Cut cuts[] = {
    {0, file_prompt + "\n", 0, std::nullopt, std::nullopt},
    {2, file_prompt + menu_1, 1, "", std::nullopt},
    {4, file_prompt + menu_1 + menu_2, 1, "", std::nullopt},
    {6, file_prompt + menus, 1, "", std::nullopt},
    {8, file_prompt + menus + start_question, 1, "", std::nullopt},
    {10, pass, 0, batch_a, std::nullopt},
    {12, pass + file_prompt + "\n", 0, batch_a, std::nullopt},
    {14, pass + file_prompt + menu_1, 1, batch_a, ""},
    {16, pass + file_prompt + menu_1 + menu_2, 1, batch_a, ""},
    {18, pass + file_prompt + menus, 1, batch_a, ""},
    {20, pass + file_prompt + menus + start_question, 1, batch_a, ""},
    {22, pass + pass_b, 1, batch_a, ""},
    {23, pass + pass_b + "Starting at rule number 12\n" + generating + keep_going, 0,
     batch_a, expected_batch(12, "DOFF", "OPP", "DDEF")},
    {25, pass + pass_b + "Starting at rule number -5\n" + generating + keep_going, 0,
     batch_a, expected_batch(-5, "DOFF", "OPP", "DDEF")},
    {27,
     pass + pass_b + "Starting at rule number -5\n" + generating + keep_going +
         stopping,
     0, batch_a, expected_batch(-5, "DOFF", "OPP", "DDEF")},
};

TEST(Faults, input_may_end_at_any_byte) {
    ASSERT_EQ(two_passes_typed.size(), 27U);
    const Cut* cut = cuts;
    for (std::size_t length = 0; length <= two_passes_typed.size(); ++length) {
        cut += length > cut->last ? 1 : 0;
        const Scratch_Folder folder;

        const Run_Result run =
            run_program(writer_run(folder.path(), two_passes_typed.substr(0, length)));
        SCOPED_TRACE("input ends after \"" + two_passes_typed.substr(0, length) + "\"");
        ASSERT_NE(run.status, -1) << "it hung";
        EXPECT_EQ(run.status, cut->status);
        EXPECT_EQ(run.output, cut->output);
        const bool lost = cut->status != 0;
        EXPECT_EQ(run.errors, !lost ? "" : cut->b ? lost_b : lost_a);
        EXPECT_EQ(read_file(folder.path() / "a"), cut->a);
        EXPECT_EQ(read_file(folder.path() / "b"), cut->b);
    }
}

TEST(Faults, a_pass_that_cannot_write_leaves_the_others_whole) {
    const Scratch_Folder folder;

    const Run_Result run =
        run_program(writer_run(folder.path(), "rules.txt\n2 1 4\nn\ny\n"
                                              "/dev/full\n2 1 4\nn\ny\n"
                                              "missing/rules.txt\n2 1 4\nn\ny\n"
                                              "rules.txt\n2 1 4\nn\nn\n"));

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, pass + pass + pass + pass + stopping);
    EXPECT_EQ(
        run.errors,
        "rule_writer: cannot write '/dev/full': No space left on device\n"
        "rule_writer: cannot open 'missing/rules.txt': No such file or directory\n");
    // The failed passes still use up their rule numbers.
    EXPECT_EQ(read_file(folder.path() / "rules.txt"),
              expected_batch(0, "SDEF", "OWN", "NEU") +
                  expected_batch(36, "SDEF", "OWN", "NEU"));
}

TEST(Faults, a_failed_read_of_standard_input_is_told) {
    struct Row {
        const char* label;
        std::string input_from;
        std::string reason;
    };
    const Row rows[] = {
        {"a folder", ".", "Is a directory"},
        {"a closed descriptor", "", "Bad file descriptor"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Scratch_Folder folder;
        Run_Setup setup = writer_run(folder.path(), "");
        setup.input_from = row.input_from;

        const Run_Result run = run_program(setup);

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, file_prompt + "\n");
        EXPECT_EQ(run.errors,
                  "rule_writer: cannot read standard input: " + row.reason + "\n");
    }
}

// A descriptor handed over non-blocking, its replies not there yet, as from a
// program that starts rule_writer before it has anything to say.
TEST(Faults, a_non_blocking_input_is_waited_for) {
    const Scratch_Folder folder;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    Run_Setup setup = writer_run(folder.path(), "");
    setup.input_descriptor = ends[0];
    Program_Run run(setup);
    close(ends[0]);

    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string input = "rules.txt\n2 1 4\nn\nn\n";
    EXPECT_EQ(write(ends[1], input.data(), input.size()),
              static_cast<ssize_t>(input.size()));
    close(ends[1]);
    const Run_Result result = run.wait();

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, pass + stopping);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(folder.path() / "rules.txt"),
              expected_batch(0, "SDEF", "OWN", "NEU"));
}

// The file-size limit stops the second batch part-way, as a full disk would.
TEST(Faults, a_batch_cut_short_is_taken_back_off_the_file) {
    const Scratch_Folder folder;
    Run_Setup setup = writer_run(folder.path(), "a\n2 1 4\nn\ny\n"
                                                "a\n2 1 4\nn\ny\n"
                                                "b\n2 1 4\nn\nn\n");
    setup.file_size_limit = batch_a.size() * 3 / 2;

    const Run_Result run = run_program(setup);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, pass + pass + pass + stopping);
    EXPECT_EQ(run.errors, "rule_writer: cannot write 'a': File too large\n");
    EXPECT_EQ(read_file(folder.path() / "a"), batch_a);
    EXPECT_EQ(read_file(folder.path() / "b"), expected_batch(24, "SDEF", "OWN", "NEU"));
}

TEST(Faults, standard_output_that_fails_is_told_at_the_end) {
    struct Row {
        const char* label;
        std::optional<std::string> output_to; ///< else a pipe nobody reads
        std::string reason;
    };
    const Row rows[] = {
        {"a full disk", "/dev/full", "No space left on device"},
        {"a closed descriptor", "", "Bad file descriptor"},
        {"a reader gone away", std::nullopt, "Broken pipe"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Scratch_Folder folder;
        Run_Setup setup = writer_run(folder.path(), "a\n2 1 4\nn\ny\nb\n7 3 1\nn\nn\n");
        setup.output_to = row.output_to;
        int ends[2] = {-1, -1};
        if (!row.output_to) {
            ASSERT_EQ(pipe(ends), 0);
            close(ends[0]);
            setup.output_descriptor = ends[1];
        }

        const Run_Result run = run_program(setup);
        if (ends[1] >= 0) {
            close(ends[1]);
        }

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors,
                  "rule_writer: cannot write standard output: " + row.reason + "\n");
        // The dialogue went on: both passes reached their files.
        EXPECT_EQ(read_file(folder.path() / "a"),
                  expected_batch(0, "SDEF", "OWN", "NEU"));
        EXPECT_EQ(read_file(folder.path() / "b"),
                  expected_batch(12, "DOFF", "OPP", "DDEF"));
    }
}

} // namespace

// rule_writer's command line, run as the built program: options print and
// stop, and anything else is refused before the dialogue touches a file.
namespace {

const std::string usage = "usage: rule_writer [--help | --version]\n";

TEST(Rule_Writer, takes_only_help_and_version) {
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string output_start; ///< the start of standard output
        std::string errors;
    };
    const Row rows[] = {
        {{"--verbose"},
         2,
         "",
         "rule_writer: unknown option '--verbose': rule_writer knows --help and "
         "--version\n" +
             usage},
        {{"rules.txt"},
         2,
         "",
         "rule_writer: unexpected argument 'rules.txt': rule_writer asks for its "
         "file names\n" +
             usage},
        {{"rules.txt", "--version"}, 0, "rule_writer 1.0.0\n", ""},
        {{"--verbose", "--help"}, 0, usage + "\nWrites the rule base", ""},
        {{"rules.txt", "--version", "-x"}, 0, "rule_writer 1.0.0\n", ""},
        {{"-"},
         2,
         "",
         "rule_writer: unexpected argument '-': rule_writer asks for its file names\n" +
             usage},
        // As for every program, what follows "--" is no option: not even --help.
        {{"--", "--help"},
         2,
         "",
         "rule_writer: unexpected argument '--help': rule_writer asks for its file "
         "names\n" +
             usage},
        {{"-\x1b[2J"},
         2,
         "",
         "rule_writer: unknown option '-\\x1b[2J': rule_writer knows --help and "
         "--version\n" +
             usage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        const Scratch_Folder folder;

        // A dialogue would take this input and write rules.txt.
        const Run_Result run = run_program({built_program("rule_writer"), row.arguments,
                                            folder.path(), "rules.txt\n2 1 4\nn\nn\n"});

        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.output.substr(0, row.output_start.size()), row.output_start);
        if (row.output_start.empty()) {
            EXPECT_EQ(run.output, "");
        }
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST(Rule_Writer, tells_when_its_help_cannot_be_written) {
    Run_Setup setup{built_program("rule_writer"), {"--help"}};
    setup.output_to = "/dev/full";

    const Run_Result run = run_program(setup);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "rule_writer: cannot write standard output: No space left on device\n");
}

} // namespace

namespace {

// A rule file its owner may only write: appending needs no reading.
TEST(Rule_Writer, appends_to_a_rule_file_it_may_only_write) {
    const Scratch_Folder folder;
    const std::filesystem::path rules = folder.path() / "rules.txt";
    write_file(rules, "");
    std::filesystem::permissions(rules, std::filesystem::perms::owner_write);
    Run_Setup setup{
        built_program("rule_writer"), {}, folder.path(), "rules.txt\n2 1 4\nn\nn\n"};
    setup.as_nobody = geteuid() == 0;
    if (setup.as_nobody) {
        // Root may read anything: nobody owns the file, and may only write it.
        ASSERT_EQ(chown(rules.c_str(), 65534, 65534), 0);
        std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    }

    const Run_Result run = run_program(setup);

    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::optional<std::string> text = read_file(rules);
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 12);
}

} // namespace
