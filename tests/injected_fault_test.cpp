// Each system call a program makes, failed in turn with strace's fault
// injection: the run ends as it would have, or tells the failure and ends with
// another status, and leaves every file it writes whole.
#include "expected_rules.h"
#include "program_run.h"
#include "rule_file_check.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// One row of the table: a program run in a folder that starts as
/// `starting_files()` makes it.
struct Faulted_Run {
    std::string name; ///< the row's name in the test's name
    std::string program;
    std::vector<std::string> arguments;
    std::string input;
    /// The files it writes: rule files, which must hold whole batches of
    /// rules whatever happens, and the one below.
    std::vector<std::string> writes;
    /// The one of them written all or nothing (an -o target), or "".
    std::string all_or_nothing;
};

// Names the row in gtest's messages.
void PrintTo(const Faulted_Run& run, std::ostream* out) {
    *out << run.name;
}

/// rule_writer's session: three passes into two files, one of them new.
const std::string writer_session = "rules.txt\n2\n1\n4\nn\ny\n"
                                   "new.txt\n2\n1\n5\ny\n0\ny\n"
                                   "rules.txt\n7\n3\n7\nn\nn\n";

const std::vector<Faulted_Run>& faulted_runs() {
    static const std::vector<Faulted_Run> runs = {
        {"rule_writer_session",
         built_program("rule_writer"),
         {},
         writer_session,
         {"rules.txt", "new.txt"},
         ""},
        {"rule_writer_telling_a_file_it_cannot_open",
         built_program("rule_writer"),
         {},
         "no_such_folder/rules.txt\n2\n1\n4\nn\ny\nrules.txt\n7\n3\n7\nn\nn\n",
         {"rules.txt"},
         ""},
        {"rule_check_two_files",
         built_program("rule_check"),
         {"rules.txt", "more.txt"},
         "",
         {},
         ""},
        {"rule_export_replacing_a_file",
         built_program("rule_export"),
         {"-o", "engine.fis", "rules.txt", "more.txt"},
         "",
         {"engine.fis"},
         "engine.fis"},
        {"rule_export_making_a_file_from_standard_input",
         built_program("rule_export"),
         {"-o", "new.fcl", "-"},
         expected_batch(40, "DNEU", "NEU", "ONEU"),
         {"new.fcl"},
         "new.fcl"},
        {"rule_view_replacing_a_page",
         built_program("rule_view"),
         {"-o", "engine.fis", "--csv", "rules.txt"},
         "",
         {"engine.fis"},
         "engine.fis"},
        {"rule_eval_streaming_into_a_file",
         built_program("rule_eval"),
         {"-o", "answers.csv", "--at", "1,0,0,0", "--points", "-", "rules.txt",
          "more.txt"},
         "6,2,2,3\nDOFF,OPP,AHE,2.5\n",
         {"answers.csv"},
         "answers.csv"},
        {"rule_eval_reading_points_in_two_blocks",
         built_program("rule_eval"),
         {"--points", "points.csv", "rules.txt"},
         "",
         {},
         ""},
        {"rule_edit_replacing_one_of_its_inputs",
         built_program("rule_edit"),
         {"-o", "rules.txt", "rules.txt", "more.txt"},
         "",
         {"rules.txt"},
         "rules.txt"},
    };
    return runs;
}

/// The folder every run starts in: two rule files that disagree in places,
/// an engine written earlier, and two points with 128 KiB of blank lines
/// between them, so that a read can fail after an answer is out.
std::map<std::string, std::string> starting_files() {
    return {{"rules.txt", expected_batch(0, "SDEF", "OWN", "NEU") +
                              expected_batch(12, "SDEF", "OWN", "ONEU")},
            {"more.txt", expected_batch(24, "DOFF", "OPP", "DOFF")},
            {"engine.fis", "an engine written earlier\n"},
            {"points.csv",
             "1,0,0,0\n" + std::string(std::size_t{1} << 17U, '\n') + "6,2,2,3\n"}};
}

std::map<std::string, std::string> files_in(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = read_file(entry.path()).value_or("");
    }
    return files;
}

/// A finished run: what the program said and ended with, and the folder.
struct Outcome {
    Run_Result result;
    std::map<std::string, std::string> files;
    std::string trace; ///< strace's log
};

/// One system call the program made, as strace's fault injection names it.
struct System_Call {
    std::string name;
    int occurrence;   ///< counted from 1 among the calls of that name
    std::string text; ///< as strace shows it, for the failure's report
};

/// A fault to inject: `error` on one occurrence of a call.
struct Fault {
    System_Call call;
    std::string error;
};

/// `run` under strace with `options`, in a fresh starting folder.
Outcome run_traced(const std::string& strace, const Faulted_Run& run,
                   const std::vector<std::string>& options) {
    const Scratch_Folder folder;
    for (const auto& [name, content] : starting_files()) {
        write_file(folder.path() / name, content);
    }
    const Scratch_Folder log_folder;
    const fs::path log = log_folder.path() / "trace";
    std::vector<std::string> arguments = {"-f", "-qq", "-o", log.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(run.program);
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    Outcome outcome;
    outcome.result = run_program({strace, arguments, folder.path(), run.input},
                                 std::chrono::seconds(20));
    outcome.files = files_in(folder.path());
    outcome.trace = read_file(log).value_or("");
    return outcome;
}

class Injected_Faults : public testing::TestWithParam<Faulted_Run> {};

/// Calls whose injected failure stands for nothing that happens:
/// - close: the descriptor stays open, where a real failed close frees it;
/// - brk: the kernel answers with the old break, never an error code, and
///   glibc would take the code for the new break;
/// - futex: glibc takes any unexpected error for a broken kernel and aborts;
/// - getrandom: glibc's temporary names call it only now and then, and fall
///   back to the clock when it fails.
bool left_out(const std::string& call) {
    return call == "close" || call == "brk" || call == "futex" || call == "getrandom";
}

/// The calls the program itself makes, from the first one whose stack
/// reaches into the program's own file (the dynamic loader's come before),
/// less those left out.
std::vector<System_Call> program_calls(const std::string& trace,
                                       const std::string& program) {
    static const std::regex call_line(R"(^\d+ +(\w+)\(.*)");
    const std::string own_frame = " > " + fs::canonical(program).string() + "(";
    std::map<std::string, int> seen;
    std::vector<System_Call> calls;
    bool started = false;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, call_line)) {
            calls.push_back({match[1], ++seen[match[1]], line});
        } else if (!started && line.rfind(own_frame, 0) == 0) {
            started = true;
            calls.erase(calls.begin(), calls.end() - 1);
        }
    }
    if (!started) {
        calls.clear();
    }
    calls.erase(
        std::remove_if(calls.begin(), calls.end(),
                       [](const System_Call& call) { return left_out(call.name); }),
        calls.end());
    return calls;
}

bool is_write(const System_Call& call) {
    return call.name == "write" || call.name == "writev" || call.name == "pwrite64";
}

bool is_read(const System_Call& call) {
    return call.name == "read" || call.name == "readv" || call.name == "pread64";
}

/// EIO on every call, ENOSPC and EINTR on writes, EINTR on reads.
std::vector<Fault> faults_for(const std::vector<System_Call>& calls) {
    std::vector<Fault> faults;
    for (const System_Call& call : calls) {
        faults.push_back({call, "EIO"});
        if (is_write(call)) {
            faults.push_back({call, "ENOSPC"});
        }
        if (is_write(call) || is_read(call)) {
            faults.push_back({call, "EINTR"});
        }
    }
    return faults;
}

bool same_end(const Outcome& one, const Outcome& other) {
    return one.result.status == other.result.status &&
           one.result.output == other.result.output &&
           one.result.errors == other.result.errors && one.files == other.files;
}

/// A line on standard error naming the program that the run without the
/// fault did not print.
bool tells_a_failure(const std::string& program, const Outcome& faulted,
                     const Outcome& unfaulted) {
    const std::string prefix = fs::path(program).filename().string() + ": ";
    std::istringstream lines(faulted.result.errors);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0 &&
            unfaulted.result.errors.find(line + "\n") == std::string::npos) {
            return true;
        }
    }
    return false;
}

/// A write to standard error cannot tell its own failure: everything else
/// must be as without the fault.
bool writes_errors(const Fault& fault) {
    return is_write(fault.call) &&
           fault.call.text.find(fault.call.name + "(2,") != std::string::npos;
}

/// What is wrong with one file the run left, or "".
std::string broken_file(const Faulted_Run& run, const std::string& name,
                        const std::string& content, const Outcome& unfaulted) {
    const std::map<std::string, std::string> before = starting_files();
    if (std::find(run.writes.begin(), run.writes.end(), name) == run.writes.end()) {
        const bool untouched = before.count(name) > 0 && before.at(name) == content;
        return untouched ? "" : "is left beside the files, or changed";
    }
    if (name != run.all_or_nothing) {
        return find_broken_batch(content);
    }
    const bool old_text = before.count(name) > 0 && before.at(name) == content;
    const bool new_text =
        unfaulted.files.count(name) > 0 && unfaulted.files.at(name) == content;
    return old_text || new_text ? ""
                                : "holds neither its old text nor the whole new one";
}

/// What is wrong with the files the run left, or "".
std::string broken_files(const Faulted_Run& run, const Outcome& faulted,
                         const Outcome& unfaulted) {
    for (const auto& [name, content] : faulted.files) {
        if (const std::string error = broken_file(run, name, content, unfaulted);
            !error.empty()) {
            return std::string("'").append(name).append("': ").append(error);
        }
    }
    return "";
}

/// What is wrong with the run that met `fault`, or "".
std::string broken_promise(const Faulted_Run& run, const Fault& fault,
                           const Outcome& faulted, const Outcome& unfaulted) {
    if (faulted.result.status < 0) {
        return "it died of a signal or hung";
    }
    if (faulted.trace.find("(INJECTED)") == std::string::npos) {
        return "the fault was not injected: the program's calls changed between runs";
    }
    if (std::string files = broken_files(run, faulted, unfaulted); !files.empty()) {
        return files;
    }
    if (same_end(faulted, unfaulted)) {
        return "";
    }
    if (fault.error == "EINTR") {
        return "an interrupted call changed how the run ended";
    }
    if (writes_errors(fault)) {
        const bool rest_unchanged = faulted.result.status == unfaulted.result.status &&
                                    faulted.result.output == unfaulted.result.output &&
                                    faulted.files == unfaulted.files;
        return rest_unchanged ? "" : "a failed write to standard error changed the run";
    }
    // A run that failed without the fault has its failure status already.
    const bool failed_already = unfaulted.result.status != 0 &&
                                tells_a_failure(run.program, unfaulted, Outcome{});
    if (faulted.result.status == unfaulted.result.status && !failed_already) {
        return "it ended with the status it has without the fault";
    }
    return tells_a_failure(run.program, faulted, unfaulted)
               ? ""
               : "it did not tell the failure on standard error";
}

std::string described(const Fault& fault, const Outcome& faulted,
                      const std::string& why) {
    return fault.call.name + " #" + std::to_string(fault.call.occurrence) + " (" +
           fault.call.text + ") failing with " + fault.error + ": " + why +
           "\n  status " + std::to_string(faulted.result.status) +
           ", standard error:\n" + faulted.result.errors;
}

TEST_P(Injected_Faults, each_failed_call_is_told_or_changes_nothing) {
    const Faulted_Run& run = GetParam();
    const std::string strace = find_on_path("strace");
    ASSERT_FALSE(strace.empty())
        << "strace is missing: install Debian's package strace";
    // -k shows each call's stack, where the program's own first call shows.
    const Outcome unfaulted = run_traced(strace, run, {"-k"});
    ASSERT_GE(unfaulted.result.status, 0) << unfaulted.result.errors;
    const std::vector<System_Call> calls = program_calls(unfaulted.trace, run.program);
    ASSERT_FALSE(calls.empty()) << "no call of the program's own in the trace";
    for (const Fault& fault : faults_for(calls)) {
        const std::string& name = fault.call.name;
        const Outcome faulted =
            run_traced(strace, run,
                       {"-e", "trace=" + name, "-e",
                        "inject=" + name + ":error=" + fault.error +
                            ":when=" + std::to_string(fault.call.occurrence)});
        if (const std::string why = broken_promise(run, fault, faulted, unfaulted);
            !why.empty()) {
            ADD_FAILURE() << described(fault, faulted, why);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Each_Run, Injected_Faults, testing::ValuesIn(faulted_runs()),
                         [](const testing::TestParamInfo<Faulted_Run>& info) {
                             return info.param.name;
                         });

} // namespace

namespace {

// A signal that ends rule_export while -o's file is being made: SIGKILL
// before the rename finds a file with no name yet, and SIGTERM as it gets
// its name one that the program removes. Either way the old file stays and
// nothing is left beside it.
TEST(Ending_Signals, leave_the_old_file_and_no_temporary_one) {
    const std::string strace = find_on_path("strace");
    ASSERT_FALSE(strace.empty())
        << "strace is missing: install Debian's package strace";
    struct Row {
        const char* call;
        const char* signal;
    };
    for (const Row& row : {Row{"fsync", "SIGKILL"}, Row{"linkat", "SIGTERM"},
                           Row{"fsync", "SIGTERM"}, Row{"write", "SIGHUP"}}) {
        SCOPED_TRACE(std::string(row.signal) + " at " + row.call);
        const Scratch_Folder folder;
        for (const auto& [name, content] : starting_files()) {
            write_file(folder.path() / name, content);
        }

        const Run_Result run = run_program(
            {strace,
             {"-f", "-qq", "-o", "/dev/null", "-e",
              std::string("inject=") + row.call + ":signal=" + row.signal + ":when=1",
              built_program("rule_export"), "-o", "engine.fis", "rules.txt"},
             folder.path()});

        EXPECT_NE(run.status, 0);
        EXPECT_EQ(files_in(folder.path()), starting_files());
    }
}

} // namespace

namespace {

// Under nohup, SIGHUP stays ignored while -o's file is being made: the
// program runs on and writes it.
TEST(Ending_Signals, one_ignored_when_the_program_starts_stays_ignored) {
    const std::string strace = find_on_path("strace");
    const std::string nohup = find_on_path("nohup");
    ASSERT_FALSE(strace.empty())
        << "strace is missing: install Debian's package strace";
    ASSERT_FALSE(nohup.empty())
        << "nohup is missing: install Debian's package coreutils";
    const Scratch_Folder folder;
    for (const auto& [name, content] : starting_files()) {
        write_file(folder.path() / name, content);
    }

    const Run_Result run =
        run_program({nohup,
                     {strace, "-f", "-qq", "-o", "/dev/null", "-e",
                      "inject=fsync:signal=SIGHUP:when=1", built_program("rule_export"),
                      "-o", "engine.fis", "rules.txt"},
                     folder.path()});

    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(read_file(folder.path() / "engine.fis").value_or("").substr(0, 8),
              "[System]");
}

} // namespace
