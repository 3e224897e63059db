// The patterns of --set and --drop: a word for each premise, each a term of
// it or "*" for any, naming the situations an edit changes.
#pragma once

#include "console/command_line.h"
#include "rules/situation.h"

#include <array>
#include <optional>
#include <string_view>

/// The pattern word that any term matches.
constexpr std::string_view any_term = "*";

struct Pattern {
    /// In rule order; nothing where any term matches.
    std::array<std::optional<Term>, premises.size()> terms{};

    bool matches(const Situation& situation) const;
};

/// Reads words separated by blanks into `pattern`; what is wrong otherwise.
Complaint read_pattern(std::string_view text, Pattern& pattern);

/// Reads `text` as a term of `variable` into `term`; what is wrong otherwise,
/// naming the premises that do have such a term.
Complaint read_term(Variable variable, std::string_view text, Term& term);
