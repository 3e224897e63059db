// One rule: its number and a term for each of the five variables.
#pragma once

#include "rules/rule_vocabulary.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct Rule {
    std::int32_t number;
    /// Indexed by Variable.
    std::array<Term, variable_count> terms;

    Term term(Variable variable) const {
        return terms[static_cast<std::size_t>(variable)];
    }
    void set_term(Variable variable, Term term) {
        terms[static_cast<std::size_t>(variable)] = term;
    }
};

/// The number `rules` rules after `number`. Rule numbers wrap past the
/// largest 32-bit value instead of overflowing, which would be undefined for a
/// signed type.
constexpr std::int32_t rule_number_after(std::int32_t number, std::uint32_t rules) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) + rules);
}
