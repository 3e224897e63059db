// The built program through the faults a scripted session meets: runs killed
// at random moments, two runs appending to one file at once, input that ends
// anywhere, and rule files that cannot be written.
#include "dialogue/dialogue_texts.h"
#include "expected_rules.h"
#include "program_run.h"
#include "rule_file_check.h"
#include "rules/rule_vocabulary.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>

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
const std::string two_passes = "a\n2\n1\n4\nn\ny\nb\n7\n3\n1\ny\n-5\nn\n";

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
    ASSERT_EQ(two_passes.size(), 27U);
    const Cut* cut = cuts;
    for (std::size_t length = 0; length <= two_passes.size(); ++length) {
        cut += length > cut->last ? 1 : 0;
        const Scratch_Folder folder;

        const Run_Result run =
            run_program(writer_run(folder.path(), two_passes.substr(0, length)));
        SCOPED_TRACE("input ends after \"" + two_passes.substr(0, length) + "\"");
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
