// What a rule base says once it is made to say one thing per situation: the
// conclusion each situation keeps, then the user's --set and --drop.
#pragma once

#include "edit/pattern.h"
#include "rules/rule_base.h"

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
    /// By situation; nothing where no rule is left.
    std::array<std::optional<Term>, situation_count> conclusions{};
    /// The situations some edit matched, which their rules no longer decide.
    std::bitset<situation_count> edited;
};

/// Each situation's conclusion under `keep`, then the edits in their order,
/// so that a pattern's fifth word meets what the edits before it left.
Edited_Rules edit_rules(const Rule_Base& base, Keep keep,
                        const std::vector<Edit>& edits);

/// A rule line for each situation that has a conclusion, in situation order,
/// numbered on from `start` as rule_writer numbers.
std::string rule_lines(const Edited_Rules& rules, std::int32_t start);
