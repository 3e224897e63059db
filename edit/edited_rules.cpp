// Deciding each situation: the conclusion kept, then the edits.
#include "edit/edited_rules.h"

// Settles every situation under `keep` first, then runs each edit over all situations before the
// next one starts.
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
                // For --drop this is empty and clears the slot. The situation is marked edited
                // even if its conclusion stays the same.
                rules.conclusions.at(situation) = edit.conclusion;
                rules.edited.set(situation);
            }
        }
    }
    return rules;
}
