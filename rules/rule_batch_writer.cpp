// The batch of twelve rules and its one-write append to the rule file.
#include "rules/rule_batch_writer.h"

#include "console/system_io.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Rule numbers wrap past the largest 32-bit value instead of overflowing,
// which would be undefined for a signed type.
std::int32_t rule_number_after(std::int32_t number, std::uint32_t rules) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) + rules);
}

/// Why the rule file refuses a name, in the words of its own messages.
class Name_Category : public std::error_category {
public:
    const char* name() const noexcept override { return "rule file name"; }
    std::string message(int /*condition*/) const override {
        return "file name longer than " + std::to_string(longest_file_name) + " bytes";
    }
};

std::error_code name_too_long() {
    static const Name_Category category;
    return {1, category};
}

// Read and write, so that the last byte can be seen; a file the user may
// only write to is still appended to, unseen. A FIFO is opened for writing
// only, as any writer opens one, so that it waits for its reader.
int open_for_appending(const std::string& name) {
    constexpr int append = O_APPEND | O_CREAT | O_CLOEXEC;
    constexpr mode_t anyone = 0666; // less the user's umask
    int descriptor = open(name.c_str(), O_RDWR | append, anyone);
    if (descriptor < 0 && (errno == EACCES || errno == EPERM)) {
        return open(name.c_str(), O_WRONLY | append, anyone);
    }
    struct stat status {};
    if (descriptor >= 0 && fstat(descriptor, &status) == 0 &&
        S_ISFIFO(status.st_mode)) {
        close(descriptor);
        descriptor = open(name.c_str(), O_WRONLY | append, anyone);
    }
    return descriptor;
}

/// Whether text appended now would be glued onto an unfinished last line.
bool ends_inside_a_line(int descriptor, const struct stat& status) {
    char last = '\n';
    return S_ISREG(status.st_mode) && status.st_size > 0 &&
           pread(descriptor, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

} // namespace

Rule_File::Rule_File(Rule_File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

Rule_File::~Rule_File() {
    if (descriptor_ >= 0) {
        close(descriptor_); // nothing written is pending: nothing to lose
    }
}

std::error_code Rule_File::append_and_close(std::string_view text) {
    const int descriptor = std::exchange(descriptor_, -1);
    // Another run appending to the file at the same time could be caught half
    // way through its write, its batch taken for an unfinished line; the lock,
    // which closing releases, makes the look at the end and the write one step.
    (void)flock(descriptor, LOCK_EX);
    struct stat status {};
    errno = 0;
    Written written{0, {}};
    if (fstat(descriptor, &status) != 0) {
        written.error = last_system_error();
    } else if (ends_inside_a_line(descriptor, status)) {
        // A copy, so that the line end and the batch still go out in one write.
        written = write_all(descriptor, std::string(1, '\n').append(text));
    } else {
        written = write_all(descriptor, text);
    }
    std::error_code error = written.error;
    // Only what this write added is cut, the size being the file's before it.
    if (error && written.bytes > 0 && S_ISREG(status.st_mode)) {
        (void)ftruncate(descriptor, status.st_size);
    }
    errno = 0;
    if (close(descriptor) != 0 && !error) {
        error = last_system_error();
    }
    return error;
}

Rule_File_Opening open_rule_file(const std::string& name) {
    if (name.size() > longest_file_name) {
        return {std::nullopt, name_too_long()};
    }
    // The system would stop the name at a NUL and open another file.
    if (name.find('\0') != std::string::npos) {
        return {std::nullopt, std::make_error_code(std::errc::invalid_argument)};
    }
    errno = 0;
    const int descriptor = open_for_appending(name);
    if (descriptor < 0) {
        return {std::nullopt, last_system_error()};
    }
    return {Rule_File(descriptor), {}};
}

std::error_code write_rule_batch(Rule_File& rule_file, const Rule_Choice& choice,
                                 std::int32_t& rule_number) {
    std::string batch;
    batch.reserve(rules_per_batch * longest_rule_line);
    Rule rule{rule_number, {}};
    rule.set_code(Variable::Puck_Position, choice.puck_position);
    rule.set_code(Variable::Possession, choice.possession);
    rule.set_code(Variable::Desired_Position, choice.desired_position);
    for (Term_Code score = first_code(Variable::Game_Score);
         score <= last_code(Variable::Game_Score); ++score) {
        for (Term_Code time = first_code(Variable::Game_Time);
             time <= last_code(Variable::Game_Time); ++time) {
            rule.set_code(Variable::Game_Score, score);
            rule.set_code(Variable::Game_Time, time);
            format_rule_line(batch, rule);
            rule.number = rule_number_after(rule.number, 1);
        }
    }
    rule_number = rule.number;
    return rule_file.append_and_close(batch);
}

void skip_rule_batch(std::int32_t& rule_number) {
    rule_number = rule_number_after(rule_number, rules_per_batch);
}
