// A game situation: one combination of the premises' terms, and its place in
// the vocabulary's order of situations, Puck_Position varying slowest.
#pragma once

#include "rules/rule.h"
#include "rules/rule_vocabulary.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

/// A situation's premise terms, in rule order.
using Situation = std::array<Term, premises.size()>;

/// By situation, the one Desired_Position a rule base gives it; nothing where
/// it gives none.
using Situation_Conclusions = std::array<std::optional<Term>, situation_count>;

/// The situation a rule speaks to.
Situation situation_of(const Rule& rule);

/// The rule that gives `situation` the Desired_Position `desired`.
Rule rule_for(std::int32_t number, const Situation& situation, Term desired);

/// Its four terms, separated by blanks: "SDEF OWN BEH 1ST".
std::string situation_terms(const Situation& situation);

/// From 0 to situation_count - 1.
std::size_t situation_index(const Situation& situation);
Situation situation_at(std::size_t index);
