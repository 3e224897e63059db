// What a rule base says once it is made to say one thing per situation: the
// conclusion each situation keeps, then the user's --set and --drop.
#pragma once

#include "edit/pattern.h"
#include "rules/rule_base.h"
#include "rules/situation.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One --set or --drop.
struct Edit {
    Pattern pattern;
    /// The Desired_Position that --set gives; nothing for --drop.
    std::optional<Term> conclusion;
};

struct Edited_Rules {
    /// Nothing where no rule is left.
    Situation_Conclusions conclusions{};
    /// The situations some edit matched, which their rules no longer decide.
    std::bitset<situation_count> edited;
};

/// Each situation's conclusion under `keep`, then the edits in their order,
/// so that a pattern's fifth word meets what the edits before it left.
Edited_Rules edit_rules(const Rule_Base& base, Keep keep,
                        const std::vector<Edit>& edits);
