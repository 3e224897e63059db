// Rules learned from recorded play by Wang and Mendel's method on the suite's
// fixed partitions: each row votes for the situation of its strongest terms,
// with the product of their degrees, and in each situation the strongest
// vote decides the conclusion. Memory stays flat in the number of rows.
#pragma once

#include "engine/membership.h"
#include "rules/rule_base.h"
#include "rules/situation.h"

#include <array>
#include <cstdint>
#include <optional>

/// One row of recorded play: the four inputs in rule order, then the
/// Desired_Position taken.
using Play_Row = std::array<double, variable_count>;

/// What became of a row.
enum class Row_Fate : std::uint8_t {
    used,
    /// Some value is NaN.
    holds_nan,
    /// Some value lies where no term holds, beyond its variable's range.
    holds_no_term,
};

/// The rows that voted for one conclusion of a situation, and the
/// strongest of them: the first read among equals.
struct Vote {
    std::uint64_t rows = 0;
    double best_degree = 0.0;
    Rule_Place best_place{};
};

struct Situation_Votes {
    /// By Desired_Position term.
    std::array<Vote, term_count(conclusion)> conclusions{};
    /// The conclusion of the row of highest degree, the first read among
    /// equals; nothing where no row voted.
    std::optional<Term> winner;

    /// Whether rows voted for more than one conclusion.
    bool disputed() const;
};

/// The rows left out, why, and the first few places.
struct Left_Out {
    std::uint64_t holding_nan = 0;
    /// By Variable: rows whose first value in no term is that variable's.
    std::array<std::uint64_t, variable_count> holding_no_term{};
    Uses places;

    std::uint64_t rows() const { return places.count; }
};

class Learner {
public:
    /// Learns over `terms`; with `clamp`, a value beyond its variable's range
    /// is taken at the range's nearest end.
    Learner(Membership_Functions terms, bool clamp);

    /// Takes one row read at `place`.
    Row_Fate take(const Play_Row& row, const Rule_Place& place);

    std::uint64_t rows_read() const { return rows_read_; }
    std::uint64_t rows_used() const { return rows_read_ - left_out_.rows(); }
    const Left_Out& left_out() const { return left_out_; }
    const Situation_Votes& votes_in(std::size_t situation) const {
        return votes_.at(situation);
    }
    std::size_t situations_learned() const;
    /// Situations where rows gave more than one conclusion.
    std::size_t situations_disputed() const;
    /// The conclusion learned for each situation; nothing where no row voted.
    Situation_Conclusions learned() const;

private:
    Membership_Functions terms_;
    bool clamp_;
    std::array<Situation_Votes, situation_count> votes_{};
    std::uint64_t rows_read_ = 0;
    Left_Out left_out_;
};
