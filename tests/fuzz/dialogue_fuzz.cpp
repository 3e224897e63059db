// The fuzz target: the input is the whole standard input of one session, run
// in-process in a scratch folder of its own. A run must do more than not
// crash: it must keep every promise the dialogue makes about its exit status,
// its messages, its output and its rule files, or the target aborts and the
// fuzzer keeps the input.
#include "dialogue/dialogue.h"
#include "dialogue/dialogue_texts.h"
#include "dialogue/reply_reader.h"
#include "rule_file_check.h"
#include "rules/rule_vocabulary.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view full_disk = "/dev/full";

// Names reach the file system as typed, split at the reader's own white space. Without
// a '/' a name can only be a file of the scratch folder, so the one '/' allowed is in
// the word
// "/dev/full", a disk that is full. Standing alone as a word, no reply can
// end just inside it and leave an absolute name such as "/full" to be read.
bool stays_in_folder(std::string_view input) {
    for (std::size_t at = input.find('/'); at != std::string_view::npos;
         at = input.find('/', at + full_disk.size())) {
        const std::size_t end = at + full_disk.size();
        if (input.substr(at, full_disk.size()) != full_disk ||
            (at > 0 && !is_white_space(input[at - 1])) ||
            (end < input.size() && !is_white_space(input[end]))) {
            return false;
        }
    }
    return true;
}

/// What standard output held: the batches it announced, or where it first
/// held a text that is not the dialogue's.
struct Output_Texts {
    std::size_t batches_announced = 0;
    std::string fault;
};

bool take_start_confirmation(std::string_view& output) {
    const std::string_view lead = "Starting at rule number ";
    if (output.substr(0, lead.size()) != lead) {
        return false;
    }
    std::size_t end = lead.size() + (output.substr(lead.size(), 1) == "-" ? 1 : 0);
    const std::size_t digits = end;
    while (end < output.size() && output[end] >= '0' && output[end] <= '9') {
        ++end;
    }
    if (end == digits || end == output.size() || output[end] != '\n') {
        return false;
    }
    output.remove_prefix(end + 1);
    return true;
}

Output_Texts read_output_texts(std::string_view output) {
    const std::string* const texts[] = {
        &file_prompt,    &menu_1,       &menu_2,     &menu_3,     &invalid,
        &start_question, &start_prompt, &generating, &keep_going, &stopping};
    Output_Texts found;
    // A lone line end closes a session that ended at the file name.
    while (!output.empty() && output != "\n") {
        bool known = take_start_confirmation(output);
        for (std::size_t i = 0; !known && i < std::size(texts); ++i) {
            known = output.substr(0, texts[i]->size()) == *texts[i];
            if (known) {
                found.batches_announced += texts[i] == &generating ? 1 : 0;
                output.remove_prefix(texts[i]->size());
            }
        }
        if (!known) {
            found.fault = "output holds a text of no dialogue: " +
                          std::string(output.substr(0, 60));
            return found;
        }
    }
    return found;
}

/// What standard error held: the messages of a batch lost to a file that
/// would not open or take it, or a line that is no message of the program's.
struct Error_Lines {
    std::size_t batches_lost = 0;
    std::string fault;
};

Error_Lines read_error_lines(std::string_view errors) {
    const std::string_view lost[] = {"rule_writer: cannot open '",
                                     "rule_writer: cannot write '"};
    const std::string_view ended = "rule_writer: rules not written to '";
    Error_Lines found;
    for (std::size_t end = errors.find('\n'); !errors.empty();
         errors.remove_prefix(end + 1), end = errors.find('\n')) {
        const std::string_view line = errors.substr(0, end);
        const bool is_lost = line.substr(0, lost[0].size()) == lost[0] ||
                             line.substr(0, lost[1].size()) == lost[1];
        if (end == std::string_view::npos ||
            (!is_lost && line.substr(0, ended.size()) != ended)) {
            found.fault = "standard error holds " + std::string(line);
            return found;
        }
        found.batches_lost += is_lost ? 1 : 0;
    }
    return found;
}

std::ptrdiff_t count_open_files() {
    return std::distance(fs::directory_iterator("/proc/self/fd"),
                         fs::directory_iterator());
}

/// Checks every rule file and empties the folder for the next input.
std::string check_and_clear_rule_files(const fs::path& folder, std::size_t& batches) {
    std::string fault;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string content = read_file(entry.path()).value_or("");
        const std::string broken = find_broken_batch(content);
        if (fault.empty() && !broken.empty()) {
            fault = "rule file " + entry.path().filename().string() + ", " + broken;
        }
        batches +=
            static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) /
            rules_per_batch;
        fs::remove_all(entry.path());
    }
    return fault;
}

[[noreturn]] void fail(const std::string& fault, std::string_view input) {
    (void)std::fprintf(stderr, "broken promise: %s\nafter %zu bytes of input:\n%.*s\n",
                       fault.c_str(), input.size(), static_cast<int>(input.size()),
                       input.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!stays_in_folder(input)) {
        return -1; // keeps it out of the corpus
    }
    static const Scratch_Folder folder;
    const std::ptrdiff_t open_files = count_open_files();
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    {
        const Current_Folder inside(folder.path());
        status = exit_code(run_dialogue(in, out, Messages("rule_writer", err, &out)));
    }
    std::size_t batches = 0;
    const std::string file_fault = check_and_clear_rule_files(folder.path(), batches);
    const Output_Texts texts = read_output_texts(out.str());
    const Error_Lines errors = read_error_lines(err.str());
    if (status != 0 && status != 1) {
        fail("exit status " + std::to_string(status), input);
    }
    if ((status == 0) != err.str().empty()) {
        fail("exit status " + std::to_string(status) + " with errors \"" + err.str() +
                 "\"",
             input);
    }
    for (const std::string* fault : {&file_fault, &texts.fault, &errors.fault}) {
        if (!fault->empty()) {
            fail(*fault, input);
        }
    }
    if (batches > texts.batches_announced ||
        batches + errors.batches_lost < texts.batches_announced) {
        fail(std::to_string(batches) + " batches written of " +
                 std::to_string(texts.batches_announced) + " announced",
             input);
    }
    if (count_open_files() != open_files) {
        fail("a file was left open", input);
    }
    return 0;
}
