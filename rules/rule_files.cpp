// Opening rule files and walking their lines through the rule-line parser.
#include "rules/rule_files.h"

#include "console/output_file.h"
#include "console/shown_text.h"
#include "rules/line_reader.h"
#include "rules/rule_line.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace {

/// Reads a regular file under a shared lock: a writer holds the exclusive
/// one while it appends. A file whose system has no locks is read all the
/// same, as it would have been without them. Standard input may be shared
/// with other programs, so the lock goes as soon as the reading is done.
class Shared_Lock {
public:
    explicit Shared_Lock(int descriptor) : descriptor_(descriptor) {
        while (flock(descriptor_, LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    ~Shared_Lock() { (void)flock(descriptor_, LOCK_UN); }
    Shared_Lock(const Shared_Lock&) = delete;
    Shared_Lock& operator=(const Shared_Lock&) = delete;
    Shared_Lock(Shared_Lock&&) = delete;
    Shared_Lock& operator=(Shared_Lock&&) = delete;

private:
    int descriptor_;
};

class Reading {
public:
    Reading(Rule_Base& base, const Messages& messages, const On_Rule& on_rule,
            const std::optional<File_Identity>& locked)
        : base_(base), messages_(messages), on_rule_(on_rule), locked_(locked) {}

    /// Whether this program holds the file under an exclusive lock already.
    bool holds(const File_Identity& file) const { return locked_ && *locked_ == file; }

    /// Why the lines could not be read through, if they could not.
    std::error_code read_lines(int descriptor);

private:
    Rule_Base& base_;
    const Messages& messages_;
    const On_Rule& on_rule_;
    const std::optional<File_Identity>& locked_;
};

std::error_code Reading::read_lines(int descriptor) {
    Line_Reader lines(descriptor);
    std::string_view line;
    Rule_Place place{base_.files() - 1, 0, 0};
    // A line too long to keep is longer than any rule line, so it is
    // malformed; the reading of its file stops there, since its end may
    // never come, and the message says so.
    static_assert(longest_rule_line < longest_kept_line);
    for (Line_Read read = lines.next(line); read != Line_Read::end;
         read = lines.next(line)) {
        ++place.line;
        if (read == Line_Read::too_long) {
            base_.add_malformed_line();
            messages_.tell_malformed(base_.place_text(place),
                                     too_long_text() +
                                         "; the rest of the file is not read");
            continue;
        }
        const Parsed_Rule_Line parsed = parse_rule_line(line);
        if (!parsed.rule) {
            base_.add_malformed_line();
            messages_.tell_malformed(base_.place_text(place), parsed.error);
            continue;
        }
        place.number = parsed.rule->number;
        base_.add(*parsed.rule, place);
        if (on_rule_) {
            on_rule_(*parsed.rule, place);
        }
    }
    return lines.error() == 0 ? std::error_code() : system_error_from(lines.error());
}

std::error_code read_descriptor(int descriptor, Reading& reading, Files_Read& read) {
    const std::optional<File_Identity> identity = regular_file_on(descriptor);
    if (!identity) {
        return reading.read_lines(descriptor);
    }
    read.identities.push_back(*identity);
    if (reading.holds(*identity)) {
        return reading.read_lines(descriptor);
    }
    const Shared_Lock lock(descriptor);
    return reading.read_lines(descriptor);
}

/// Reads one file; why it could not be, if it could not.
std::error_code read_file(const std::string& name, int standard_input, Reading& reading,
                          Files_Read& read) {
    if (name == "-") {
        return read_descriptor(standard_input, reading, read);
    }
    // Closing a file read cannot lose anything.
    const Descriptor file(open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) {
        return last_system_error();
    }
    return read_descriptor(file.get(), reading, read);
}

/// The file read that standard output is, by its name as given, if it is one.
std::optional<std::string> output_file_read(const std::vector<std::string>& files,
                                            const Console& console) {
    const std::optional<File_Identity> output = regular_file_on(console.output);
    if (!output) {
        return std::nullopt;
    }
    for (const std::string& name : files) {
        const std::optional<File_Identity> file =
            name == "-" ? regular_file_on(console.input) : regular_file_named(name);
        if (file && file->device == output->device && file->inode == output->inode) {
            return name;
        }
    }
    return std::nullopt;
}

/// Standard output redirected onto a rule file read would write into the
/// rule base; with ">" the shell has emptied it already, which is told too.
bool writes_onto_a_file_read(const std::vector<std::string>& files,
                             const Rule_Reading& reading, const Console& console) {
    const std::optional<std::string> file = output_file_read(files, console);
    if (!file) {
        return false;
    }
    console.messages.tell(standard_output_is_a_file_read(
        *file, "a rule file being " + std::string(reading.done), console.output));
    return true;
}

} // namespace

Files_Read read_rule_files(const std::vector<std::string>& names, int standard_input,
                           Rule_Base& base, const Messages& messages,
                           const On_Rule& on_rule,
                           const std::optional<File_Identity>& locked) {
    Files_Read read;
    Reading reading(base, messages, on_rule, locked);
    for (const std::string& name : names) {
        base.add_file(file_label(name));
        if (const std::error_code error =
                read_file(name, standard_input, reading, read)) {
            messages.tell(failure_on_file("cannot read", name, error.message()));
            read.all_read = false;
        }
    }
    return read;
}

std::optional<Exit_Status> read_rule_base(const Arguments_Read& command,
                                          const std::optional<std::string>& output,
                                          const Rule_Reading& reading,
                                          const Console& console,
                                          Read_Rule_Base& read) {
    if (const auto settled = settled_by_command_line(command, console)) {
        return settled;
    }
    // A descriptor is written into, not replaced: it is never in place.
    const bool in_place = reading.output == Output_Place::among_files_read &&
                          !(output && descriptor_named(*output));
    // Every file is read through before -o's file is replaced, so that it
    // may be one of them; the lock keeps what others append to it meanwhile.
    if (in_place) {
        read.lock.emplace(output);
    }
    On_Rule count_numbers;
    if (reading.numbers == Rule_Numbers_Counted::yes) {
        count_numbers = [&](const Rule&, const Rule_Place& place) {
            read.numbers.add(place);
        };
    }
    const Files_Read files =
        read_rule_files(command.files, console.input, read.base, console.messages,
                        count_numbers, in_place ? read.lock->file() : std::nullopt);
    if (!files.all_read) {
        return Exit_Status::failed;
    }
    if (writes_onto_a_file_read(command.files, reading, console)) {
        return Exit_Status::failed;
    }
    if (reading.malformed_lines == Malformed_Lines::stop &&
        read.base.malformed_lines() > 0) {
        return Exit_Status::faulty;
    }
    if (!in_place &&
        replaces_one_of(output, files.identities, reading.done, console.messages)) {
        return Exit_Status::failed;
    }
    return std::nullopt;
}
