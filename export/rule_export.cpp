// The exporter's reading of the rule files, its warnings, and where the
// engine goes.
#include "export/rule_export.h"

#include "console/standard_streams.h"
#include "console/version.h"
#include "export/command_line.h"
#include "export/engine.h"
#include "export/engine_formats.h"
#include "export/messages.h"
#include "export/output_file.h"
#include "rules/rule_files.h"

#include <algorithm>
#include <ostream>
#include <sys/stat.h>

namespace {

constexpr std::string_view help = R"(
Reads rule files written by rule_writer ("-" is standard input) and writes
the rule base as a Mamdani fuzzy engine: inputs Puck_Position, Possession,
Game_Score and Game_Time, output Desired_Position, each term a triangle.
AND and implication are minimum, aggregation maximum, defuzzification the
centroid. A rule repeated word for word is written once.

By default term k of a variable (from 0, in menu order) peaks at k with its
feet at k-1 and k+1, and the variable runs from 0 to its last term's k.

Options:
  --format fll|fcl|fis   fuzzylite's FLL, IEC 61131-7 FCL, or the FIS of
                         MATLAB and GNU Octave; without it, -o's extension
                         chooses, else FLL
  --range VARIABLE=LOW:HIGH
                         spread that variable's peaks evenly from LOW to
                         HIGH (the rink in feet, the game in minutes)
  -o FILE                write the engine to FILE, whole or not at all,
                         instead of standard output
  --help                 print this help
  --version              print the version

Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written. A situation whose rules disagree is exported as it
stands, with a warning.

Exit status: 0 when the engine is written, 1 when a line is malformed, 2 when
a file cannot be read or written or the command line is wrong.
)";

/// A file by its device and inode, to tell when the output would overwrite
/// a rule file.
struct File_Identity {
    dev_t device;
    ino_t inode;

    bool operator==(const File_Identity& other) const {
        return device == other.device && inode == other.inode;
    }
};

std::optional<File_Identity> identity_of(const struct stat& status) {
    return S_ISREG(status.st_mode)
               ? std::optional<File_Identity>({status.st_dev, status.st_ino})
               : std::nullopt;
}

/// Reads every file into distinct rules, telling each malformed line.
class Rule_Reading {
public:
    Rule_Reading(std::FILE* standard_input, std::ostream& err);

    /// False when the file cannot be read; the reason has been told.
    bool read_file(const std::string& name);
    bool any_malformed() const { return malformed_; }
    const Distinct_Rules& rules() const { return rules_; }
    bool was_read(const std::string& name) const;

private:
    std::FILE* standard_input_;
    std::ostream& err_;
    Distinct_Rules rules_;
    Rule_File_Reading files_;
    std::vector<File_Identity> read_;
    bool malformed_ = false;
};

Rule_Reading::Rule_Reading(std::FILE* standard_input, std::ostream& err)
    : standard_input_(standard_input), err_(err),
      files_(
          standard_input,
          [this](const Rule& rule, const Line_Place&) { rules_.add(rule); },
          [this](const Line_Place& place, std::string_view error) {
              malformed_ = true;
              tell_about_line(err_, files_.place_text(place), error);
          }) {}

bool Rule_Reading::read_file(const std::string& name) {
    const std::error_code error = files_.read(name);
    if (error) {
        tell(err_, {"cannot read", name, error.message()});
        return false;
    }
    struct stat status {};
    const bool known = name == "-" ? fstat(fileno(standard_input_), &status) == 0
                                   : stat(name.c_str(), &status) == 0;
    if (const std::optional<File_Identity> identity = identity_of(status);
        known && identity) {
        read_.push_back(*identity);
    }
    return true;
}

bool Rule_Reading::was_read(const std::string& name) const {
    struct stat status {};
    if (stat(name.c_str(), &status) != 0) {
        return false;
    }
    const std::optional<File_Identity> identity = identity_of(status);
    return identity && std::find(read_.begin(), read_.end(), *identity) != read_.end();
}

Engine engine_of(const Export_Command& command, const Distinct_Rules& rules) {
    Engine engine{{}, rules.rules()};
    for (std::size_t index = 0; index < variable_count; ++index) {
        const auto variable = static_cast<Variable>(index);
        engine.terms.at(index) =
            spread_terms(variable,
                         command.spans.at(index).value_or(default_span(variable)))
                .value();
    }
    return engine;
}

std::string listed(const std::vector<Term_Code>& conclusions) {
    std::string list;
    for (std::size_t index = 0; index < conclusions.size(); ++index) {
        list.append(index == 0                       ? ""
                    : index + 1 < conclusions.size() ? ", "
                                                     : " and ")
            .append(term_name(conclusion, conclusions[index]));
    }
    return list;
}

// Told only once the engine is written, since they say what it holds.
void warn_of_doubts(const Distinct_Rules& rules, std::ostream& err) {
    for (const Conflict& conflict : rules.conflicts()) {
        tell(err, {"conflict in", situation_terms(conflict.premises),
                   "rules give " + listed(conflict.conclusions) +
                       "; exported as they stand"});
    }
    if (rules.rules().empty()) {
        tell(err, {"no rules read", std::nullopt,
                   "the engine has none and answers nothing"});
    }
}

/// 0 when `text` is written in full, else 2; what failed has been told.
int print(std::string_view text, std::ostream& out, std::ostream& err) {
    out << text;
    if (const std::error_code error = finish_output(out)) {
        tell(err, {"cannot write standard output", std::nullopt, error.message()});
        return 2;
    }
    return 0;
}

/// 0 when the engine is written, else 2; what failed has been told.
int write_engine(const Export_Command& command, const Rule_Reading& reading,
                 std::ostream& out, std::ostream& err) {
    const std::string text =
        engine_text(engine_of(command, reading.rules()), command.chosen_format());
    if (!command.output || *command.output == "-") {
        return print(text, out, err);
    }
    const std::string& name = *command.output;
    if (reading.was_read(name)) {
        tell(err, {"cannot write", name, "it is a rule file being exported"});
        return 2;
    }
    if (const std::error_code error = replace_file(name, text)) {
        tell(err, {"cannot write", name, error.message()});
        return 2;
    }
    return 0;
}

} // namespace

int run_rule_export(const std::vector<std::string>& arguments,
                    std::FILE* standard_input, std::ostream& out, std::ostream& err) {
    const std::optional<Export_Command> command = read_command_line(arguments, err);
    if (!command) {
        return 2;
    }
    if (command->help || command->version) {
        return print(command->help
                         ? std::string(export_usage) + std::string(help)
                         : "rule_export " + std::string(suite_version()) + "\n",
                     out, err);
    }
    Rule_Reading reading(standard_input, err);
    // Every file is read, so that each one that cannot be is told at once.
    const auto unreadable = std::count_if(
        command->files.begin(), command->files.end(),
        [&](const std::string& name) { return !reading.read_file(name); });
    if (unreadable > 0) {
        return 2;
    }
    if (reading.any_malformed()) {
        return 1;
    }
    const int status = write_engine(*command, reading, out, err);
    if (status == 0) {
        warn_of_doubts(reading.rules(), err);
    }
    return status;
}
