// The batch of twelve rules and its one-write append to the rule file.
#include "rules/rule_batch_writer.h"

#include "console/system_io.h"

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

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
// only write to is still appended to, unseen.
int open_for_appending(const std::string& name, int access = O_RDWR) {
    constexpr int append = O_APPEND | O_CREAT | O_CLOEXEC;
    constexpr mode_t anyone = 0666; // less the user's umask
    const int descriptor = open(name.c_str(), access | append, anyone);
    if (descriptor < 0 && access == O_RDWR && (errno == EACCES || errno == EPERM)) {
        return open(name.c_str(), O_WRONLY | append, anyone);
    }
    return descriptor;
}

/// Whether text appended now would be glued onto an unfinished last line.
bool ends_inside_a_line(int descriptor, const struct stat& status) {
    char last = '\n';
    return S_ISREG(status.st_mode) && status.st_size > 0 &&
           pread(descriptor, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// How many times a pass follows its file to a new one under the same name
/// before it appends where it stands: far more replacements than can happen
/// while one pass waits, short of a loop.
constexpr int most_reopenings = 1000;

/// Makes `file` a writer of the FIFO `name` that a reader has open, waiting
/// for one as any writer of a FIFO does. The read-write descriptor is a
/// reader itself, so a writer opened beside it would not wait for the real
/// one; yet closing it first would leave the FIFO without a writer for a
/// moment, and a reader already waiting would take that for the end of the
/// file and go. So a writer stands in, opened while the read-write
/// descriptor still holds the FIFO open, until the waiting one is opened.
std::error_code open_fifo_for_its_reader(Descriptor& file, const std::string& name) {
    const Descriptor standing_in(open_for_appending(name, O_WRONLY));
    if (!standing_in.is_open()) {
        return last_system_error();
    }
    file.reset();
    file.reset(open_for_appending(name, O_WRONLY));
    return file.get() < 0 ? last_system_error() : std::error_code();
}

/// Makes `file` the file its name names now, locked, and `status` its
/// status. The name is checked again under the lock: a file replaced or
/// deleted since the pass opened it would take the batch out of sight. A
/// FIFO is opened again for writing only, so that it waits for its reader.
std::error_code lock_named_file(Descriptor& file, const std::string& name,
                                struct stat& status, std::ostream* printed) {
    for (int opening = 0;; ++opening) {
        // Another run appending at the same time could be caught half way
        // through its write, its batch taken for an unfinished line; the
        // lock, which closing releases, makes the look at the end and the
        // write one step.
        while (flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat named {};
        errno = 0;
        if (fstat(file.get(), &status) != 0) {
            return last_system_error();
        }
        const bool moved = stat(name.c_str(), &named) != 0 || !same_file(named, status);
        if (printed != nullptr && !S_ISREG(status.st_mode)) {
            // A FIFO, a terminal or a pipe: what was printed goes first, so
            // that it is seen before a write that waits, and stands before
            // the batch.
            printed->flush();
        }
        if (S_ISFIFO(status.st_mode) && !moved) {
            return open_fifo_for_its_reader(file, name);
        }
        // A regular file replaced again while this waited (edits in place
        // one after another) is followed each time; any other file once,
        // since a name such as /dev/tty never names what its opening gives.
        if (!moved || (opening > 0 && !S_ISREG(status.st_mode)) ||
            opening >= most_reopenings) {
            return {};
        }
        file.reset(open_for_appending(name));
        if (file.get() < 0) {
            return last_system_error();
        }
    }
}

/// The file standard output writes to, if it is a regular file; looked at
/// once, since it stays the same for the whole run.
const std::optional<File_Identity>& standard_output_file() {
    static const std::optional<File_Identity> identity = regular_file_on(STDOUT_FILENO);
    return identity;
}

} // namespace

std::error_code Rule_File::append_and_close(std::string_view text,
                                            std::ostream* printed) {
    Descriptor file = std::move(descriptor_);
    struct stat status {};
    std::error_code error = lock_named_file(file, name_, status, printed);
    if (error) {
        return error;
    }
    if (printed != nullptr && S_ISREG(status.st_mode) &&
        standard_output_file() == File_Identity{status.st_dev, status.st_ino}) {
        // Written beside standard output, the batch would be written over
        // by it; through it, it stands in order.
        *printed << text;
        return file.close_now();
    }
    Written written{0, {}};
    if (ends_inside_a_line(file.get(), status)) {
        // A copy, so that the line end and the batch still go out in one write.
        written = write_all(file.get(), std::string(1, '\n').append(text));
    } else {
        written = write_all(file.get(), text);
    }
    error = written.error;
    // Only what this write added is cut, the size being the file's before it.
    if (error && written.bytes > 0 && S_ISREG(status.st_mode)) {
        (void)ftruncate(file.get(), status.st_size);
    }
    const std::error_code closing = file.close_now();
    return error ? error : closing;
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
    return {Rule_File(descriptor, name), {}};
}

std::error_code write_rule_batch(Rule_File& rule_file, const Rule_Choice& choice,
                                 std::int32_t& rule_number, std::ostream* printed) {
    std::string batch;
    batch.reserve(rules_per_batch * longest_rule_line);
    const auto set = [](Rule& line, Variable variable, Term_Code code) {
        line.set_term(variable, term_of(variable, code));
    };
    Rule rule{rule_number, {}};
    set(rule, Variable::Puck_Position, choice.puck_position);
    set(rule, Variable::Possession, choice.possession);
    set(rule, Variable::Desired_Position, choice.desired_position);
    for (Term_Code score = first_code(Variable::Game_Score);
         score <= last_code(Variable::Game_Score); ++score) {
        for (Term_Code time = first_code(Variable::Game_Time);
             time <= last_code(Variable::Game_Time); ++time) {
            set(rule, Variable::Game_Score, score);
            set(rule, Variable::Game_Time, time);
            format_rule_line(batch, rule);
            rule.number = rule_number_after(rule.number, 1);
        }
    }
    rule_number = rule.number;
    return rule_file.append_and_close(batch, printed);
}

void skip_rule_batch(std::int32_t& rule_number) {
    rule_number = rule_number_after(rule_number, rules_per_batch);
}
