// The checker's command line, its reading of the files, what it tells the
// user, and its exit status.
#include "check/rule_check.h"

#include "check/report.h"
#include "check/rule_base.h"
#include "console/shown_text.h"
#include "console/standard_streams.h"
#include "console/version.h"
#include "rules/rule_files.h"
#include "rules/rule_vocabulary.h"

#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view program = "rule_check";

constexpr int sound_status = 0;
constexpr int faulty_status = 1;
constexpr int failed_status = 2;

constexpr std::string_view usage = "usage: rule_check [--missing] FILE...\n"
                                   "       rule_check --help | --version\n";

constexpr std::string_view help_start =
    R"(
Reads rule files written by rule_writer ("-" is standard input) and reports
on the rule base they form together. A situation is one combination of
Puck_Position, Possession, Game_Score and Game_Time: )";

// The help goes on after the number of situations.
constexpr std::string_view help_rest = R"(.

The report gives:
  - a summary: rules read, files, situations covered, conflicting situations
    (one situation given different Desired_Positions), rules repeated word
    for word, rule numbers used more than once, and malformed lines;
  - a coverage grid with a row per Puck_Position and Possession and a column
    per Game_Score and Game_Time; a cell shows the Desired_Position the rules
    give, "." where no rule does and "!" where rules disagree;
  - each conflicting situation with the rules that speak to it, as
    FILE:LINE: RULE n -> TERM;
  - each rule number used more than once, with where.
Malformed lines are told on standard error as FILE:LINE: what is wrong, and
the check goes on with the next line.

Options:
  --missing   print instead each situation no rule covers, one a line, as
              its four terms separated by blanks
  --help      print this help
  --version   print the version
  --          take every argument after it as a file name

Exit status: 0 when the rule base has no malformed line and no conflict,
1 when it has either, 2 when a file cannot be read, standard output cannot
be written or the command line is wrong.
)";

/// How many situations there are, worked out: "7 x 3 x 3 x 4 = 252".
std::string situation_product() {
    std::string product;
    for (const Variable premise : premises) {
        product.append(product.empty() ? "" : " x ")
            .append(std::to_string(term_count(premise)));
    }
    return product.append(" = ").append(std::to_string(situation_count));
}

/// Everything rule_check tells the user passes through report().
class Messages {
public:
    explicit Messages(std::ostream& err) : err_(err) {}

    /// Tells "SUBJECT: REASON" as one line on standard error, then `after`
    /// (the usage, after a command-line error). The subject is a line's
    /// place or a failure(); text from outside in it is already shown safely.
    void report(std::string_view subject, std::string_view reason,
                std::string_view after = {});

private:
    std::ostream& err_;
};

// One write a message, so that the lines of runs sharing standard error do
// not mix.
void Messages::report(std::string_view subject, std::string_view reason,
                      std::string_view after) {
    std::string text(subject);
    text.append(": ").append(reason).append("\n").append(after);
    err_ << text;
    err_.flush();
}

std::string failure(std::string_view what_failed,
                    std::optional<std::string_view> name = std::nullopt) {
    return failure_subject(program, what_failed, name);
}

struct Command_Line {
    std::vector<std::string> files;
    bool missing_only = false;
    bool help = false;
    bool version = false;
};

// Nothing when the command line is wrong; what is wrong has been told.
std::optional<Command_Line> read_command_line(const std::vector<std::string>& arguments,
                                              Messages& messages) {
    Command_Line command;
    bool options_ended = false;
    for (const std::string& argument : arguments) {
        if (options_ended || argument == "-" || argument.rfind('-', 0) != 0) {
            command.files.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "--missing") {
            command.missing_only = true;
        } else if (argument == "--help") {
            command.help = true;
        } else if (argument == "--version") {
            command.version = true;
        } else {
            messages.report(failure("unknown option", argument),
                            "rule_check knows --missing, --help and --version", usage);
            return std::nullopt;
        }
    }
    if (command.files.empty() && !command.help && !command.version) {
        messages.report(failure("cannot check"), "no rule file named", usage);
        return std::nullopt;
    }
    return command;
}

/// Reads every file into one rule base, telling each malformed line.
class Rule_Reading {
public:
    Rule_Reading(std::FILE* standard_input, Messages& messages)
        : messages_(messages),
          files_(
              standard_input,
              [this](const Rule& rule, const Line_Place& place) {
                  rule_base_.add(rule, {place.file, place.line, rule.number});
              },
              [this](const Line_Place& place, std::string_view error) {
                  rule_base_.add_malformed_line();
                  messages_.report(files_.place_text(place), error);
              }) {}

    /// Reads every file, even after one that cannot be read, so that each
    /// such file is told; false when there was one.
    bool read_files(const std::vector<std::string>& names);
    const Rule_Base& rule_base() const { return rule_base_; }
    const std::vector<std::string>& labels() const { return files_.labels(); }

private:
    Messages& messages_;
    Rule_Base rule_base_;
    Rule_File_Reading files_;
};

bool Rule_Reading::read_files(const std::vector<std::string>& names) {
    bool all_read = true;
    for (const std::string& name : names) {
        if (const std::error_code error = files_.read(name)) {
            messages_.report(failure("cannot read", name), error.message());
            all_read = false;
        }
    }
    return all_read;
}

int check_rule_base(const Command_Line& command, std::FILE* standard_input,
                    std::ostream& out, Messages& messages) {
    Rule_Reading reading(standard_input, messages);
    if (!reading.read_files(command.files)) {
        return failed_status;
    }
    const Rule_Base& rule_base = reading.rule_base();
    if (command.missing_only) {
        print_missing_situations(out, rule_base);
    } else {
        print_report(out, rule_base, reading.labels());
    }
    const bool sound =
        rule_base.malformed_lines() == 0 && rule_base.conflicting_situations() == 0;
    return sound ? sound_status : faulty_status;
}

int check(const std::vector<std::string>& arguments, std::FILE* standard_input,
          std::ostream& out, Messages& messages) {
    const std::optional<Command_Line> command = read_command_line(arguments, messages);
    if (!command) {
        return failed_status;
    }
    if (command->help) {
        out << usage << help_start << situation_product() << help_rest;
        return sound_status;
    }
    if (command->version) {
        out << program << ' ' << suite_version() << '\n';
        return sound_status;
    }
    return check_rule_base(*command, standard_input, out, messages);
}

} // namespace

int run_rule_check(const std::vector<std::string>& arguments, std::FILE* standard_input,
                   std::ostream& out, std::ostream& err) {
    Messages messages(err);
    int status = failed_status;
    try {
        status = check(arguments, standard_input, out, messages);
    } catch (const std::bad_alloc&) {
        // Rule numbers in no order take memory each; a huge base can run out.
        messages.report(failure("cannot check"), "out of memory");
        return failed_status;
    }
    if (const std::error_code error = finish_output(out)) {
        messages.report(failure("cannot write standard output"), error.message());
        return failed_status;
    }
    return status;
}
