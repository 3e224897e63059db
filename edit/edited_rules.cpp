// Deciding each situation, and writing the decisions as rule lines.
#include "edit/edited_rules.h"

#include "rules/rule_line.h"

Edited_Rules edit_rules(const Rule_Base& base, Keep keep,
                        const std::vector<Edit>& edits) {
    Edited_Rules rules;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        rules.conclusions.at(situation) = base.kept(situation, keep);
    }
    for (const Edit& edit : edits) {
        for (std::size_t situation = 0; situation < situation_count; ++situation) {
            if (edit.pattern.matches(situation_at(situation),
                                     rules.conclusions.at(situation))) {
                rules.conclusions.at(situation) = edit.conclusion;
                rules.edited.set(situation);
            }
        }
    }
    return rules;
}

std::string rule_lines(const Edited_Rules& rules, std::int32_t start) {
    std::string lines;
    std::int32_t number = start;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        if (const std::optional<Term> decided = rules.conclusions.at(situation)) {
            format_rule_line(lines,
                             rule_for(number, situation_at(situation), *decided));
            number = rule_number_after(number, 1);
        }
    }
    return lines;
}
