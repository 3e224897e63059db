// Comparing each situation as its rules leave it with what the edits make of
// it, and telling the difference.
#include "edit/edit_plan.h"

#include "console/listing.h"
#include "rules/report.h"
#include "rules/situation.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

// Builds the dry-run text in one pass over all situations. For each, the conclusion its rules keep
// is compared with the one left after the edits; the helpers turn a difference into a line and
// raise the matching count here, and the counts close the text. The kept conclusion must come from
// the same base and `keep` that the edited rules were made with, or the lines would tell
// differences no edit made.
struct Plan_Counts {
    std::size_t decided = 0;
    std::size_t set = 0;
    std::size_t added = 0;
    std::size_t dropped = 0;
    std::size_t written = 0;
};

std::string desired(Term desired_position) {
    return std::string(term_text(conclusion, desired_position));
}

std::string subject(std::string_view verb, std::size_t situation) {
    return std::string(verb) + " " + situation_terms(situation_at(situation)) + ": ";
}

/// "decide SDEF OWN BEH 1ST: ONEU (drops DDEF and NEU)"
std::string decision(const Rule_Base& base, std::size_t situation, Term kept) {
    // Owns the strings, since `listed` is handed views into them.
    std::vector<std::string> dropped;
    for (const Term given : base.conclusions(situation)) {
        if (given != kept) {
            dropped.push_back(desired(given));
        }
    }
    return subject("decide", situation) + desired(kept) + " (drops " +
           listed({dropped.begin(), dropped.end()}) + ")\n";
}

/// The line for what the edits did to one situation; "" where they left it.
std::string change(std::size_t situation, std::optional<Term> before,
                   std::optional<Term> after, Plan_Counts& counts) {
    // Two empty optionals are equal as well, so an uncovered situation that stays uncovered gives
    // no line, nor does a --set to the term already there. Past this point at least one side holds
    // a term, which makes each dereference below valid.
    if (before == after) {
        return {};
    }
    if (!after) {
        ++counts.dropped;
        return subject("drop", situation) + desired(*before) + "\n";
    }
    if (!before) {
        ++counts.added;
        return subject("add", situation) + desired(*after) + "\n";
    }
    ++counts.set;
    return subject("set", situation) + desired(*before) + " -> " + desired(*after) +
           "\n";
}

std::string summary(const Plan_Counts& counts) {
    const std::pair<std::string_view, std::size_t> rows[] = {
        {"Conflicts decided", counts.decided}, {"Situations set", counts.set},
        {"Situations added", counts.added},    {"Situations dropped", counts.dropped},
        {"Rules to write", counts.written},
    };
    // Laid out as rule_check lays out its counts.
    std::vector<Count> shown;
    for (const auto& [label, count] : rows) {
        shown.push_back({label, std::to_string(count)});
    }
    return counts_text(shown);
}

} // namespace

std::string edit_plan(const Rule_Base& base, Keep keep, const Edited_Rules& rules) {
    Plan_Counts counts;
    std::string lines;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        // Empty where no rule covers the situation, so it is dereferenced only under the check for
        // several conclusions.
        const std::optional<Term> kept = base.kept(situation, keep);
        if (base.conclusions(situation).size() > 1) {
            ++counts.decided;
            lines += decision(base, situation, *kept);
        }
        const std::optional<Term> edited = rules.conclusions.at(situation);
        // Compared with the kept conclusion, not with all those given, so one situation can have
        // two lines and count twice: NEU then ONEU under `last`, with --set SOFF, gives "decide
        // ...: ONEU (drops NEU)" and then "set ...: ONEU -> SOFF".
        lines += change(situation, kept, edited, counts);
        counts.written += edited ? 1 : 0;
    }
    return lines + (lines.empty() ? "" : "\n") + summary(counts);
}
