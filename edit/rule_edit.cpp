// The editor's reading of the files, the conflicts it tells of, and where
// the rules go.
#include "edit/rule_edit.h"

#include "console/listing.h"
#include "console/output_file.h"
#include "console/program.h"
#include "edit/command_line.h"
#include "rules/rule_files.h"

#include <algorithm>
#include <ostream>

namespace {

constexpr std::string_view help = R"(
Reads rule files written by rule_writer ("-" is standard input) and writes
the rule base they form as one rule for each situation it covers: in order
of Puck_Position, Possession, Game_Score and Game_Time, each in menu order,
numbered one after the other. Repeats vanish. Where rules disagree, one
decides (the last read, unless --keep says otherwise), and a line on standard
error names the conclusions dropped.

Options:
  --keep first|last     let a situation's first or last rule read decide
                        it (last by default: passes append)
  --set PATTERN=TERM    give every situation PATTERN matches the
                        Desired_Position TERM, adding those no rule covers
  --drop PATTERN        remove every situation PATTERN matches
  --start N             number the rules from N (default 0); any 32-bit
                        number, negative too
  -o FILE               write the rules to FILE, whole or not at all,
                        instead of standard output; FILE may be one of the
                        rule files read
  --help                print this help
  --version             print the version
  --                    take every argument after it as a file name

PATTERN is four words, one for each of Puck_Position, Possession, Game_Score
and Game_Time: a term of it, as rule files write it, or * for any. --set and
--drop apply after the files, in the order given:
  rule_edit --set '* * AHE END=DDEF' -o rules.txt rules.txt

Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written.

Exit status: 0 when the rules are written, 1 when a line is malformed, 2 when
a file cannot be read or written or the command line is wrong.
)";

/// "rules.txt:1, rules.txt:13 (+3 more)", as rule_check lists places.
std::string places_of(const Rule_Base& base, const Uses& uses) {
    std::string places;
    for (const Rule_Place& place : uses.places) {
        places.append(places.empty() ? "" : ", ").append(base.place_text(place));
    }
    if (uses.count > uses.places.size()) {
        places.append(" (+" + std::to_string(uses.count - uses.places.size()) +
                      " more)");
    }
    return places;
}

/// "kept NEU (a:13); dropped DDEF (a:25) and ONEU (a:1, a:37)"
std::string kept_and_dropped(const Rule_Base& base, std::size_t situation, Keep keep,
                             Term kept) {
    const Uses& deciding = base.uses(situation, kept);
    const Rule_Place& decided_by =
        keep == Keep::first ? deciding.places.front() : deciding.last;
    std::string text = "kept " + std::string(term_text(conclusion, kept)) + " (" +
                       base.place_text(decided_by) + "); dropped ";
    std::vector<std::string> dropped;
    for (const Term term : base.conclusions(situation)) {
        if (term != kept) {
            dropped.push_back(std::string(term_text(conclusion, term)) + " (" +
                              places_of(base, base.uses(situation, term)) + ")");
        }
    }
    return text + listed({dropped.begin(), dropped.end()});
}

// Told once the rules are written, since they say what was made of them.
void tell_conflicts(const Rule_Base& base, const Edited_Rules& rules, Keep keep,
                    const Messages& messages) {
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        if (rules.edited.test(situation) || base.conclusions(situation).size() < 2) {
            continue;
        }
        messages.tell(
            {"conflict in", situation_terms(situation_at(situation)),
             kept_and_dropped(base, situation, keep, *base.kept(situation, keep))});
    }
}

Exit_Status edit_rule_base(const Edit_Command& command, int standard_input,
                           std::ostream& out, const Messages& messages) {
    Rule_Base base;
    // Every file is read through before -o's file is replaced, so that it
    // may be one of them.
    if (!read_rule_files(command.arguments.files, standard_input, base, messages)
             .all_read) {
        return Exit_Status::failed;
    }
    if (base.malformed_lines() > 0) {
        return Exit_Status::faulty;
    }
    const Keep keep = command.keep.value_or(Keep::last);
    const Edited_Rules rules = edit_rules(base, keep, command.edits);
    const Exit_Status status = write_output(
        command.output, rule_lines(rules, command.start.value_or(0)), out, messages);
    if (status == Exit_Status::sound) {
        tell_conflicts(base, rules, keep, messages);
    }
    return status;
}

} // namespace

Exit_Status run_rule_edit(const std::vector<std::string>& arguments, int standard_input,
                          std::ostream& out, const Messages& messages) {
    const Edit_Command command = read_edit_command(arguments);
    if (const auto settled =
            settled_by_command_line(command.arguments, edit_usage, help, out, messages)) {
        return *settled;
    }
    return edit_rule_base(command, standard_input, out, messages);
}
