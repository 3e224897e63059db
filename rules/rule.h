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
