// The one way every program tells its user what failed, and the exit
// statuses they all end with.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

/// How a program ends.
enum class Exit_Status : int {
    sound = 0,
    /// The rule base is malformed or contradicts itself; for rule_writer, a
    /// pass failed.
    faulty = 1,
    /// A file could not be read or written, or the command line is wrong.
    failed = 2,
};

constexpr int exit_code(Exit_Status status) {
    return static_cast<int>(status);
}

/// What failed: told as "PROGRAM: WHAT 'NAME': REASON".
struct Failure {
    std::string what;
    /// Text from outside (a file name, an argument), shown quoted and
    /// escaped; nothing where the message names nothing.
    std::optional<std::string> name;
    /// Empty where `what` says it all.
    std::string reason;
};

/// What failed on the file named `name`: "cannot read 'F': reason", or, for
/// "-", "cannot read standard input: reason", as every message names it.
Failure failure_on_file(std::string what, const std::string& name, std::string reason);

/// Writes every message of one program to standard error, one write a line,
/// so that the lines of runs sharing standard error do not mix.
class Messages {
public:
    /// `flush_first`, when given, is flushed before each message, so that at
    /// a terminal the message stands after what the program printed.
    Messages(std::string_view program, std::ostream& err,
             std::ostream* flush_first = nullptr);

    std::string_view program() const { return program_; }

    void tell(const Failure& failure) const;
    /// A wrong command line: the failure, then the usage.
    void tell_usage(const Failure& failure, std::string_view usage) const;
    /// "FILE:LINE: ERROR" for a line of a rule file.
    void tell_malformed(std::string_view place, std::string_view error) const;

private:
    void write(const std::string& text) const;

    std::string_view program_;
    std::ostream& err_;
    std::ostream* flush_first_;
};

/// Writes `text` to standard output and checks that it went out in full;
/// what failed is told. sound, or failed.
Exit_Status print(std::string_view text, std::ostream& out, const Messages& messages);

/// Checks that everything written to `out` went out; what failed is told.
/// `status` when it did, else `failed_status`.
Exit_Status finish(std::ostream& out, const Messages& messages, Exit_Status status,
                   Exit_Status failed_status = Exit_Status::failed);
