// The editor's reading of the files, the conflicts it tells of, and where
// the rules go.
#include "edit/rule_edit.h"

#include "console/listing.h"
#include "console/output_file.h"
#include "edit/command_line.h"
#include "edit/edit_plan.h"
#include "rules/report.h"
#include "rules/rule_files.h"
#include "rules/rule_line.h"
#include "rules/situation.h"

namespace {

/// "kept NEU (a:13); dropped DDEF (a:25) and ONEU (a:1, a:37)"
std::string kept_and_dropped(const Rule_Base& base, const Conflict& conflict,
                             Keep keep) {
    // Dereferenced unchecked: a conflict has conclusions, so one of them is kept.
    const Term kept = *base.kept(conflict.situation, keep);
    std::string text;
    std::vector<std::string> dropped;
    for (const Given_Conclusion& given : conflict.conclusions) {
        const std::string term(term_text(conclusion, given.term));
        if (given.term == kept) {
            const Uses& deciding = given.uses;
            // One term may come from several rules, and the place named is the one that decided.
            // With NEU at a:1 and a:9 and ONEU at a:5, `last` tells "kept NEU (a:9); dropped ONEU
            // (a:5)", and `first` names a:1 instead.
            const Rule_Place& decided_by =
                keep == Keep::first ? deciding.places.front() : deciding.last;
            text = "kept " + term + " (" + base.place_text(decided_by) + "); dropped ";
        } else {
            dropped.push_back(term + " (" + places_listed(base, given.uses, ", ") +
                              ")");
        }
    }
    return text + listed({dropped.begin(), dropped.end()});
}

// Told once the rules are written, since they say what was made of them.
void tell_conflicts(const Rule_Base& base, const Edited_Rules& rules, Keep keep,
                    const Messages& messages) {
    for (const Conflict& conflict : conflicts_of(base)) {
        // Where an edit matched, the edit settles the conclusion, so naming a kept rule would
        // mislead. The dry run still has its "decide" line for such a situation.
        if (!rules.edited.test(conflict.situation)) {
            messages.tell({"conflict in",
                           situation_terms(situation_at(conflict.situation)),
                           kept_and_dropped(base, conflict, keep)});
        }
    }
}

Exit_Status edit_rule_base(const std::vector<std::string>& arguments,
                           const Console& console) {
    const Edit_Command command = read_edit_command(arguments);
    Read_Rule_Base read;
    // A status returned here ends the run before any edit or output; otherwise `read` holds the
    // base.
    if (const auto stop =
            read_rule_base(command.arguments, command.output,
                           {"edited", Malformed_Lines::stop, Rule_Numbers_Counted::no,
                            Output_Place::among_files_read},
                           console, read)) {
        return *stop;
    }
    const Keep keep = command.keep.value_or(Keep::last);
    const Edited_Rules rules = edit_rules(read.base, keep, command.edits);
    // Returns before both the writing and the conflict messages, whose part the plan's "decide"
    // lines take.
    if (command.dry_run) {
        return print(edit_plan(read.base, keep, rules), console.out, console.messages);
    }
    // The rules come from `rules`, already complete in memory, not from the input files, so the
    // output may replace a file that was read. Numbering starts at 0 unless a start was given.
    const Exit_Status status = write_output(
        command.output, rule_lines(rules.conclusions, command.start.value_or(0)),
        console.out, console.messages);
    // After a failed write the messages would speak of rules kept and dropped in an output that
    // was not made.
    if (status == Exit_Status::sound) {
        tell_conflicts(read.base, rules, keep, console.messages);
    }
    return status;
}

} // namespace

const Program rule_edit{edit_description, edit_rule_base};
