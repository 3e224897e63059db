// The checker's command line, its reading of the files, and its exit status.
#include "check/rule_check.h"

#include "check/report.h"
#include "check/rule_base.h"
#include "console/shown_text.h"
#include "rules/line_reader.h"
#include "rules/rule_files.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <system_error>

namespace {

constexpr std::string_view usage = "usage: rule_check [--missing] FILE...\n";

constexpr std::string_view help =
    R"(
Reads rule files written by rule_writer ("-" is standard input) and reports
on the rule base they form together. A situation is one combination of
Puck_Position, Possession, Game_Score and Game_Time: 7 x 3 x 3 x 4 = 252.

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

Exit status: 0 when the rule base has no malformed line and no conflict,
1 when it has either, 2 when a file cannot be read or the command line is
wrong.
)";

struct Command_Line {
    std::vector<std::string> files;
    bool missing_only = false;
    bool help = false;
};

// Nothing when the command line is wrong; what is wrong has been told.
std::optional<Command_Line> read_command_line(const std::vector<std::string>& arguments,
                                              std::ostream& err) {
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
        } else {
            err << "rule_check: unknown option '" << argument << "'\n" << usage;
            return std::nullopt;
        }
    }
    if (command.files.empty() && !command.help) {
        err << "rule_check: no rule file named\n" << usage;
        return std::nullopt;
    }
    return command;
}

/// Reads every file into one rule base, telling each malformed line.
class Rule_Reading {
public:
    Rule_Reading(std::FILE* standard_input, std::ostream& err)
        : err_(err),
          files_(
              standard_input,
              [this](const Rule& rule, const Line_Place& place) {
                  rule_base_.add(rule, {place.file, place.line, rule.number});
              },
              [this](const Line_Place& place, std::string_view error) {
                  rule_base_.add_malformed_line();
                  err_ << files_.place_text(place) + ": " + std::string(error) + "\n";
              }) {}

    /// False when the file cannot be read; the reason has been told.
    bool read_file(const std::string& name);
    const Rule_Base& rule_base() const { return rule_base_; }
    const std::vector<std::string>& labels() const { return files_.labels(); }

private:
    std::ostream& err_;
    Rule_Base rule_base_;
    Rule_File_Reading files_;
};

bool Rule_Reading::read_file(const std::string& name) {
    const std::error_code error = files_.read(name);
    if (error) {
        err_ << "rule_check: cannot read " + quoted(name) + ": " + error.message() +
                    "\n";
    }
    return !error;
}

} // namespace

int run_rule_check(const std::vector<std::string>& arguments, std::FILE* standard_input,
                   std::ostream& out, std::ostream& err) {
    const std::optional<Command_Line> command = read_command_line(arguments, err);
    if (!command) {
        return 2;
    }
    if (command->help) {
        out << usage << help;
        return 0;
    }
    Rule_Reading reading(standard_input, err);
    if (!std::all_of(
            command->files.begin(), command->files.end(),
            [&](const std::string& name) { return reading.read_file(name); })) {
        return 2;
    }
    const Rule_Base& rule_base = reading.rule_base();
    if (command->missing_only) {
        print_missing_situations(out, rule_base);
    } else {
        print_report(out, rule_base, reading.labels());
    }
    out.flush();
    const bool sound =
        rule_base.malformed_lines() == 0 && rule_base.conflicting_situations() == 0;
    return sound ? 0 : 1;
}
