// How well a rule base plays against recorded play: each row's answer beside
// the position actually taken, summed up for a person. Memory stays flat in
// the number of rows.
#pragma once

#include "console/description.h"
#include "engine/evaluation.h"
#include "rules/rule_base.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// The position taken, a line's fifth value: a number or a Desired_Position
/// term, standing for its peak in `controller`; what is wrong with it, if
/// anything.
Complaint read_position_taken(std::string_view text, const Controller& controller,
                              double& taken);

class Score {
public:
    /// Scores the answers of `controller`, whose rules cover
    /// `situations_covered` situations, at rows of the file shown as `label`.
    Score(const Controller& controller, std::size_t situations_covered,
          std::string label);

    /// The answer at the row on line `line`, where `taken` is the position
    /// taken, a finite number.
    void add(const Evaluator::Answer& answer, double taken, std::uint64_t line);

    /// The labelled figures, then the agreement by term as a table.
    std::string report() const;

private:
    using Term_Counts = std::array<std::uint64_t, term_count(conclusion)>;

    std::string figures() const;
    std::string agreement() const;

    const std::vector<Triangle>& positions_;
    std::size_t situations_covered_;
    std::string label_;
    std::uint64_t rows_ = 0;
    std::uint64_t answered_ = 0;
    /// The rows where no rule fires.
    Uses unfired_;
    double squared_errors_ = 0.0;
    double errors_ = 0.0;
    double largest_error_ = -1.0;
    std::uint64_t largest_error_line_ = 0;
    /// By the term of the position taken, then by the term nearest the
    /// answer.
    std::array<Term_Counts, term_count(conclusion)> agreement_{};
};
