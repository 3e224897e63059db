// The exporter's reading of the rule files, its warnings, and where the
// engine goes.
#include "export/rule_export.h"

#include "console/listing.h"
#include "console/output_file.h"
#include "console/program.h"
#include "export/command_line.h"
#include "rules/rule_files.h"

#include <algorithm>
#include <ostream>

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
  --keep first|last      give a situation whose rules disagree only the
                         conclusion of its first or last rule read
  -o FILE                write the engine to FILE, whole or not at all,
                         instead of standard output
  --help                 print this help
  --version              print the version

Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written. A situation whose rules disagree is exported as it
stands, with a warning, unless --keep chooses.

Exit status: 0 when the engine is written, 1 when a line is malformed, 2 when
a file cannot be read or written or the command line is wrong.
)";

std::string listed_terms(const std::vector<Term>& conclusions) {
    std::vector<std::string_view> names(conclusions.size());
    std::transform(conclusions.begin(), conclusions.end(), names.begin(),
                   [](Term term) { return term_text(conclusion, term); });
    return listed(names);
}

// Told only once the engine is written, since they say what it holds.
void warn_of_doubts(const Export_Command& command, const Rule_Base& base,
                    const Messages& messages) {
    for (std::size_t situation = 0; situation < situation_count && !command.keep;
         ++situation) {
        const std::vector<Term> conclusions = base.conclusions(situation);
        if (conclusions.size() > 1) {
            messages.tell({"conflict in", situation_terms(situation_at(situation)),
                           "rules give " + listed_terms(conclusions) + "; exported as they stand"});
        }
    }
    if (base.rules_read() == 0) {
        messages.tell(
            {"no rules read", std::nullopt, "the engine has none and answers nothing"});
    }
}

/// sound when the engine is written, else failed; what failed has been told.
Exit_Status write_engine(const Export_Command& command, const Rule_Base& base,
                         const Files_Read& read, std::ostream& out,
                         const Messages& messages) {
    if (replaces_one_of(command.output, read.identities, "exported", messages)) {
        return Exit_Status::failed;
    }
    const Controller controller = controller_of(base, {command.spans, command.keep, false, std::nullopt});
    return write_output(command.output, engine_text(controller, command.chosen_format()),
                        out, messages);
}

} // namespace

Exit_Status run_rule_export(const std::vector<std::string>& arguments, int standard_input,
                            std::ostream& out, const Messages& messages) {
    const Export_Command command = read_export_command(arguments);
    if (const auto settled =
            settled_by_command_line(command.arguments, export_usage, help, out, messages)) {
        return *settled;
    }
    Rule_Base base;
    const Files_Read read =
        read_rule_files(command.arguments.files, standard_input, base, messages);
    if (!read.all_read) {
        return Exit_Status::failed;
    }
    if (base.malformed_lines() > 0) {
        return Exit_Status::faulty;
    }
    const Exit_Status status = write_engine(command, base, read, out, messages);
    if (status == Exit_Status::sound) {
        warn_of_doubts(command, base, messages);
    }
    return status;
}
