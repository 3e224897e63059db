// The viewer's reading of the rule files, the controller it evaluates, and
// where the page goes.
#include "view/rule_view.h"

#include "console/output_file.h"
#include "console/program.h"
#include "engine/controller.h"
#include "engine/surface.h"
#include "rules/rule_files.h"
#include "rules/rule_numbers.h"
#include "view/command_line.h"
#include "view/csv.h"
#include "view/page.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace {

constexpr std::string_view help = R"(
Reads rule files written by rule_writer ("-" is standard input) and shows the
controller they make, the very engine rule_export writes for the same files
and options, as one self-contained HTML page: the rule base at a glance (its
counts and coverage map, gaps and conflicts marked), the membership functions
of the five variables, and the control surfaces: Desired_Position over
Puck_Position (across) and Game_Time (down), a panel for each Possession and
Game_Score at their peaks.

The controller is Mamdani: AND and implication are the minimum, aggregation
the maximum, and the centroid is taken over 100 midpoints of the output
range, as fuzzylite computes it. Where no rule fires, the page says so.

Options:
  --range VARIABLE=LOW:HIGH
                         spread that variable's peaks evenly from LOW to
                         HIGH, as rule_export does
  --keep first|last      give a situation whose rules disagree only the
                         conclusion of its first or last rule read; without
                         it, a conflict is evaluated as it stands
  --csv                  write the surfaces' sample points as CSV instead
  -o FILE                write to FILE, whole or not at all, instead of
                         standard output
  --help                 print this help
  --version              print the version

Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written.

Exit status: 0 when the page is written, 1 when a line is malformed, 2 when
a file cannot be read or written or the command line is wrong.
)";

/// Each conflict and the places of its rules, as rule_check lists them.
std::vector<std::string> conflict_lines(const Rule_Base& base) {
    std::vector<std::string> lines;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        const std::vector<Term> conclusions = base.conclusions(situation);
        if (conclusions.size() < 2) {
            continue;
        }
        lines.push_back("Conflict in " + situation_terms(situation_at(situation)) + ":");
        for (const Term term : conclusions) {
            const Uses& uses = base.uses(situation, term);
            const std::string said = std::string(" -> ").append(term_text(conclusion, term));
            std::transform(uses.places.begin(), uses.places.end(),
                           std::back_inserter(lines), [&](const Rule_Place& place) {
                               return base.place_text(place) + ": RULE " +
                                      std::to_string(place.number) + said;
                           });
            if (uses.count > uses.places.size()) {
                lines.push_back("(+" + std::to_string(uses.count - uses.places.size()) +
                                " more)" + said);
            }
        }
    }
    return lines;
}

std::string view_text(const View_Command& command, const Rule_Base& base,
                      const Rule_Numbers& numbers) {
    const Controller controller = controller_of(base, {command.spans, command.keep, false, std::nullopt});
    Surfaces surfaces = sample_surfaces(controller);
    if (command.csv) {
        return csv_text(surfaces);
    }
    Situation_Conclusions read(situation_count);
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        read[situation] = base.conclusions(situation);
    }
    const Page_Input input{base.file_labels(),
                           {base.rules_read(), base.files(), base.situations_covered(),
                            base.conflicting_situations(), base.repeated_rules(),
                            numbers.reused().size(), base.malformed_lines()},
                           std::move(read),
                           conflict_lines(base),
                           controller.terms,
                           std::move(surfaces)};
    return page_text(input);
}

} // namespace

Exit_Status run_rule_view(const std::vector<std::string>& arguments, int standard_input,
                          std::ostream& out, const Messages& messages) {
    const View_Command command = read_view_command(arguments);
    if (const auto settled =
            settled_by_command_line(command.arguments, view_usage, help, out, messages)) {
        return *settled;
    }
    Rule_Base base;
    Rule_Numbers numbers;
    const Files_Read read =
        read_rule_files(command.arguments.files, standard_input, base, messages,
                        [&](const Rule&, const Rule_Place& place) { numbers.add(place); });
    if (!read.all_read) {
        return Exit_Status::failed;
    }
    if (base.malformed_lines() > 0) {
        return Exit_Status::faulty;
    }
    if (replaces_one_of(command.output, read.identities, "viewed", messages)) {
        return Exit_Status::failed;
    }
    return write_output(command.output, view_text(command, base, numbers), out, messages);
}
