// The controller a rule base makes, evaluated as fuzzylite evaluates the
// engine rule_export writes: Mamdani with minimum for AND and implication,
// maximum for aggregation, and the centroid over 100 midpoints of the
// output range.
#pragma once

#include "engine/membership.h"
#include "rules/rule_base.h"

#include <array>
#include <cstddef>
#include <vector>

/// The Desired_Position terms the rules give each situation, indexed as
/// situation_index orders situations; several where the situation conflicts.
using Situation_Conclusions = std::vector<std::vector<Term>>;

/// What the rule base gives each situation: every conclusion, aggregated
/// as the export states a conflict, or only the one `keep` keeps.
Situation_Conclusions situation_conclusions(const Rule_Base& base, std::optional<Keep> keep);

/// The premises' values, in rule order.
using Inputs = std::array<double, premises.size()>;

/// The points of the output range where the centroid is taken.
constexpr int centroid_resolution = 100;

/// fuzzylite's Triangle: 1 within the tolerance of the peak, 0 beyond the
/// tolerance outside the feet.
double membership(const Triangle& triangle, double x);

class Controller {
public:
    /// `conclusions` has one entry per situation.
    Controller(const Membership_Functions& terms, Situation_Conclusions conclusions);

    /// Desired_Position for the inputs, or NaN when no rule fires. A NaN
    /// input counts for nothing in a rule's strength, as in fuzzylite.
    double evaluate(const Inputs& inputs) const;

private:
    /// The premise terms with a strength that may fire a rule, and that
    /// strength.
    struct Held_Term {
        Term term;
        double degree;
    };
    using Held_Terms = std::vector<Held_Term>;

    void hold_terms(std::size_t premise, double value, Held_Terms& held) const;
    /// The largest strength of the rules that conclude each term.
    std::vector<double> strengths(const Inputs& inputs) const;
    double centroid(const std::vector<double>& strengths) const;

    std::array<std::vector<Triangle>, premises.size()> premise_terms_;
    Situation_Conclusions conclusions_;
    /// Each output term's membership at each midpoint, term by term.
    std::vector<std::vector<double>> output_memberships_;
    std::vector<double> midpoints_;
};
