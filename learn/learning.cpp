// A row's vote: each value's strongest term, their degrees multiplied. The
// product, not the minimum, so that every variable's fit counts.
#include "learn/learning.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Keeps the votes of recorded rows and answers what was learned. Learner::take alone changes the
// learner, either counting a row as left out or adding its vote; the other methods read the
// tallies, so they can be asked after any row.
bool Situation_Votes::disputed() const {
    return std::count_if(conclusions.begin(), conclusions.end(),
                         [](const Vote& vote) { return vote.rows > 0; }) > 1;
}

Learner::Learner(Membership_Functions terms, bool clamp)
    : terms_(std::move(terms)), clamp_(clamp) {}

Row_Fate Learner::take(const Play_Row& row, const Rule_Place& place) {
    ++rows_read_;
    Rule rule{0, {}};
    // The product starts at 1: memberships 1, 0.5, 1, 0.8 and 1 give 0.4.
    double degree = 1.0;
    std::optional<Variable> outside;
    for (std::size_t index = 0; index < variable_count; ++index) {
        const std::vector<Triangle>& terms = terms_.at(index);
        const double value = clamp_ ? clamped(terms, row.at(index)) : row.at(index);
        // A nan ends the row at once, even after an earlier value in no term, so such a row counts
        // as holding nan.
        if (std::isnan(value)) {
            ++left_out_.holding_nan;
            left_out_.places.add(place);
            return Row_Fate::holds_nan;
        }
        const std::optional<Term_Degree> strongest = strongest_term(terms, value);
        if (!strongest) {
            // Keeps the first variable out of range, and goes on, since a later value may still be
            // nan.
            outside = outside.value_or(static_cast<Variable>(index));
            continue;
        }
        rule.terms.at(index) = strongest->term;
        degree *= strongest->degree;
    }
    if (outside) {
        ++left_out_.holding_no_term.at(static_cast<std::size_t>(*outside));
        left_out_.places.add(place);
        return Row_Fate::holds_no_term;
    }
    Situation_Votes& votes = votes_.at(situation_index(situation_of(rule)));
    const Term taken = rule.term(conclusion);
    // The winner's best is the best of every row so far.
    const bool wins =
        !votes.winner || degree > votes.conclusions.at(*votes.winner).best_degree;
    Vote& vote = votes.conclusions.at(taken);
    // The first row sets the place whatever its degree, even one not above the initial 0.
    if (vote.rows++ == 0 || degree > vote.best_degree) {
        vote.best_degree = degree;
        vote.best_place = place;
    }
    if (wins) {
        votes.winner = taken;
    }
    return Row_Fate::used;
}

Situation_Conclusions Learner::learned() const {
    Situation_Conclusions learned{};
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        // A situation without votes stays empty.
        learned.at(situation) = votes_.at(situation).winner;
    }
    return learned;
}

std::size_t Learner::situations_learned() const {
    return static_cast<std::size_t>(
        std::count_if(votes_.begin(), votes_.end(), [](const Situation_Votes& votes) {
            return votes.winner.has_value();
        }));
}

std::size_t Learner::situations_disputed() const {
    return static_cast<std::size_t>(
        std::count_if(votes_.begin(), votes_.end(),
                      [](const Situation_Votes& votes) { return votes.disputed(); }));
}
