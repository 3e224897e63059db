// Makes the page or the CSV of a rule base from rule files, for the tests
// and the bench: view_driver [--csv] [--range VARIABLE=LOW:HIGH]... FILE...
#include "check/rule_base.h"
#include "engine/evaluation.h"
#include "engine/surface.h"
#include "export/engine.h"
#include "rules/rule_files.h"
#include "rules/situation.h"
#include "view/csv.h"
#include "view/page.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Command {
    bool csv = false;
    // Indexed by variable. An empty entry means that no --range named the variable, and terms_of
    // then takes its default span.
    std::array<std::optional<Peak_Span>, variable_count> spans;
    std::vector<std::string> files;
};

// Arguments that are not options become files, in the order given, which is also the order they
// are read in. Gives nullopt when a --range names no known variable.
std::optional<Command> command_of(const std::vector<std::string>& arguments) {
    Command command;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        if (arguments[at] == "--csv") {
            command.csv = true;
        } else if (arguments[at] == "--range" && at + 1 < arguments.size()) {
            const std::string& range = arguments[++at];
            const std::size_t equals = range.find('=');
            // The colon is sought after the equals sign. In "Game_Time=0:60" the two stand at 9
            // and 11, so the low end is the one character from 10, "0", and the high end is what
            // follows 11, "60".
            const std::size_t colon = range.find(':', equals);
            bool named = false;
            for (std::size_t variable = 0; variable < variable_count; ++variable) {
                if (range.substr(0, equals) ==
                    variable_name(static_cast<Variable>(variable))) {
                    // A later --range for the same variable replaces the earlier one.
                    command.spans.at(variable) = Peak_Span{
                        std::stod(range.substr(equals + 1, colon - equals - 1)),
                        std::stod(range.substr(colon + 1))};
                    named = true;
                }
            }
            if (!named) {
                return std::nullopt;
            }
        } else {
            command.files.push_back(arguments[at]);
        }
    }
    return command;
}

Membership_Functions terms_of(const Command& command) {
    Membership_Functions terms;
    for (std::size_t index = 0; index < variable_count; ++index) {
        const auto variable = static_cast<Variable>(index);
        terms.at(index) =
            spread_terms(variable,
                         command.spans.at(index).value_or(default_span(variable)))
                .value();
    }
    return terms;
}

// One heading for each situation with two or more different conclusions, then a line for each
// recorded place, grouped by conclusion. Many rules that agree are no conflict.
std::vector<std::string> conflict_lines(const Rule_Base& rules,
                                        const std::vector<std::string>& labels) {
    std::vector<std::string> lines;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        const std::vector<Term_Code> codes = rules.conclusions(situation);
        if (codes.size() < 2) {
            continue;
        }
        lines.push_back("Conflict in " + situation_terms(situation_at(situation)) +
                        ":");
        for (const Term_Code code : codes) {
            const std::vector<Rule_Place>& places = rules.uses(situation, code).places;
            std::transform(places.begin(), places.end(), std::back_inserter(lines),
                           [&](const Rule_Place& place) {
                               // A place holds its file as an index into the labels, so the labels
                               // must come from the same reading that filled the rule base.
                               return labels.at(place.file) + ":" +
                                      std::to_string(place.line) + ": RULE " +
                                      std::to_string(place.number) + " -> " +
                                      std::string(term_name(conclusion, code));
                           });
        }
    }
    return lines;
}

// Turns each conclusion's code into its offset from the output variable's first code, so the first
// output term becomes 0. A situation without rules keeps an empty list, and one in conflict keeps
// each of its conclusions.
Situation_Conclusions conclusions_of(const Rule_Base& rules) {
    Situation_Conclusions conclusions(situation_count);
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        for (const Term_Code code : rules.conclusions(situation)) {
            conclusions[situation].push_back(code - first_code(conclusion));
        }
    }
    return conclusions;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Command> command =
        command_of(std::vector<std::string>(argv + 1, argv + argc));
    if (!command) {
        std::cerr
            << "usage: view_driver [--csv] [--range VARIABLE=LOW:HIGH]... FILE...\n";
        return 2;
    }
    Rule_Base rules;
    // Both callbacks write into the rule base, which therefore has to be declared before the
    // reading. A malformed line is counted and does not end the run.
    Rule_File_Reading reading(
        stdin,
        [&](const Rule& rule, const Line_Place& place) {
            rules.add(rule, {place.file, place.line, rule.number});
        },
        [&](const Line_Place&, std::string_view) { rules.add_malformed_line(); });
    // The search does the reading: the predicate reads one file and is true on an error, so the
    // first unreadable file stops it and the later ones are left unread.
    const auto unread = std::find_if(
        command->files.begin(), command->files.end(),
        [&](const std::string& file) { return static_cast<bool>(reading.read(file)); });
    if (unread != command->files.end()) {
        std::cerr << "view_driver: cannot read " << *unread << "\n";
        return 2;
    }
    const Membership_Functions terms = terms_of(*command);
    // Not const, because the page input takes it over by move. The surfaces are sampled before
    // that, so the controller has done its work by then.
    Situation_Conclusions conclusions = conclusions_of(rules);
    const Controller controller(terms, conclusions);
    Surfaces surfaces = sample_surfaces(controller, terms);
    if (command->csv) {
        std::cout << csv_text(surfaces);
    } else {
        // The counts are matched by position: rules read, files, situations covered, conflicting
        // situations, repeated rules, reused numbers, malformed lines. Keep this order in step
        // with the page's input type.
        const Page_Input input{reading.labels(),
                               {rules.rules_read(), command->files.size(),
                                rules.situations_covered(),
                                rules.conflicting_situations(), rules.repeated_rules(),
                                rules.reused_numbers().size(), rules.malformed_lines()},
                               std::move(conclusions),
                               conflict_lines(rules, reading.labels()),
                               terms,
                               std::move(surfaces)};
        std::cout << page_text(input);
    }
    // Flushed before the stream is tested, so that a failed write, as on a full disk, shows in the
    // exit status.
    std::cout.flush();
    return std::cout ? 0 : 2;
}
