// The controller evaluated as fuzzylite evaluates the engine rule_export
// writes for it, to the last bit.
#pragma once

#include "engine/controller.h"

#include <array>
#include <cstddef>
#include <vector>

/// The premises' values, in rule order.
using Inputs = std::array<double, premises.size()>;

/// The points of the output range the centroid is taken over: the
/// midpoints of `resolution` equal steps, as fuzzylite computes them.
std::vector<double> centroid_midpoints(const Controller& controller);

class Evaluator {
public:
    explicit Evaluator(const Controller& controller);

    /// Desired_Position for the inputs, or the controller's default when no
    /// rule fires. A NaN input counts for nothing in a rule's strength, as in
    /// fuzzylite.
    double evaluate(const Inputs& inputs) const;

private:
    /// A premise term with a degree that may fire a rule.
    struct Held_Term {
        Term term;
        double degree;
    };
    using Held_Terms = std::vector<Held_Term>;

    double input_value(std::size_t premise, double value) const;
    void hold_terms(std::size_t premise, double value, Held_Terms& held) const;
    /// The largest strength of the rules that conclude each term.
    std::vector<double> strengths(const Inputs& inputs) const;
    double centroid(const std::vector<double>& strengths) const;

    std::array<std::vector<Triangle>, premises.size()> premise_terms_;
    bool clamp_;
    double default_value_;
    /// The Desired_Position terms the rules give each situation, indexed as
    /// situation_index orders them; several where a conflict stands.
    std::vector<std::vector<Term>> conclusions_;
    /// Each output term's membership at each midpoint, term by term.
    std::vector<std::vector<double>> output_memberships_;
    std::vector<double> midpoints_;
};
