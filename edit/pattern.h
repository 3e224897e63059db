// The patterns of --set and --drop: a word for each premise, each a term of
// it or "*" for any, and perhaps a fifth for the conclusion, naming the
// situations an edit changes.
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
    /// Whether a fifth word asks for a conclusion: a situation no rule covers
    /// then matches not even "*".
    bool concluded = false;
    /// The fifth word's Desired_Position; nothing for "*" or no fifth word.
    std::optional<Term> desired_position;

    /// `current` is the situation's conclusion at this point of the edit.
    bool matches(const Situation& situation, std::optional<Term> current) const;
};

/// What stands between the words of a pattern, and around --set's term.
constexpr std::string_view pattern_blanks = " \t";

/// Reads words separated by blanks into `pattern`; what is wrong otherwise.
Complaint read_pattern(std::string_view text, Pattern& pattern);

/// Whether `text` looks like what the shell leaves of a pattern given
/// without quotes, each "*" expanded into file names: fewer than four words,
/// one of them neither a term nor "*".
bool looks_expanded(std::string_view text);

/// Reads `text` as a term of `variable` into `term`; what is wrong otherwise,
/// naming the premises that do have such a term.
Complaint read_term(Variable variable, std::string_view text, Term& term);
