// The controller evaluated as fuzzylite evaluates the engine rule_export
// writes for it, to the last bit.
#pragma once

#include "engine/controller.h"
#include "rules/situation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

/// The premises' values, in rule order.
using Inputs = std::array<double, premises.size()>;

/// The points of the output range the centroid is taken over: the
/// midpoints of `resolution` equal steps, as fuzzylite computes them.
std::vector<double> centroid_midpoints(const Controller& controller);

/// The midpoints of an output term whose membership is above 0: from
/// `first` to before `end`. Where there is none, both are the number of
/// midpoints.
struct Support {
    std::size_t first;
    std::size_t end;
};

/// The output terms where the centroid samples them, computed once from the
/// controller: what the evaluation sums, and what a C header writes down.
struct Output_Samples {
    std::vector<double> midpoints;
    /// By output term, its membership at each midpoint.
    std::vector<std::vector<double>> memberships;
    /// By output term: beyond its support it adds nothing to the aggregate.
    std::vector<Support> supports;
};

Output_Samples output_samples(const Controller& controller);

/// A premise term with a degree that may fire a rule: above 0 beyond
/// fuzzylite's tolerance, or NaN, which counts for nothing in a strength.
using Held_Term = Term_Degree;

/// The most terms any premise has, and so may hold at one value.
constexpr std::size_t most_premise_terms = [] {
    std::size_t most = 0;
    for (const Variable premise : premises) {
        most = std::max(most, term_count(premise));
    }
    return most;
}();

/// The terms of one premise that hold, kept in place: evaluating a point
/// takes no memory from the heap.
class Held_Terms {
public:
    void clear() { size_ = 0; }
    void push_back(const Held_Term& term) { terms_.at(size_++) = term; }
    bool empty() const { return size_ == 0; }
    const Held_Term& front() const { return terms_.front(); }
    const Held_Term* begin() const { return terms_.data(); }
    const Held_Term* end() const { return terms_.data() + size_; }

private:
    std::array<Held_Term, most_premise_terms> terms_{};
    std::size_t size_ = 0;
};

/// By Desired_Position term, the largest strength of the rules that conclude
/// it; 0 where none fires.
using Strengths = std::array<double, term_count(conclusion)>;

/// A situation made of held terms, and the strength its rules fire with.
struct Firing {
    Situation situation;
    double strength;
};

/// How the controller came to its answer at one point, for a person to follow.
struct Evaluation {
    /// The inputs as evaluated: after --clamp took them into range.
    Inputs taken{};
    /// By premise place, the terms that hold at the taken input.
    std::array<Held_Terms, premises.size()> held;
    /// Every situation of held terms whose strength is above 0, with a rule
    /// or without, in situation order.
    std::vector<Firing> firings;
    Strengths strengths{};
    bool fired = false;
    double answer = 0.0;
};

class Evaluator {
public:
    explicit Evaluator(const Controller& controller);

    /// Desired_Position for the inputs, or the controller's default when no
    /// rule fires. A NaN input counts for nothing in a rule's strength, as in
    /// fuzzylite.
    double evaluate(const Inputs& inputs) const;

    /// The answer, and whether a rule fired for it, which a default answer
    /// alone does not show.
    struct Answer {
        double value;
        bool fired;
    };
    Answer answer_at(const Inputs& inputs) const;

    /// The same answer, with every step that led to it.
    Evaluation evaluate_in_detail(const Inputs& inputs) const;

    /// The Desired_Position terms the controller's rules give a situation, in
    /// menu order; several where a conflict stands.
    const std::vector<Term>& conclusions(const Situation& situation) const;

private:
    using Held = std::array<Held_Terms, premises.size()>;

    double input_value(std::size_t premise, double value) const;
    void hold_terms(std::size_t premise, double value, Held_Terms& held) const;
    /// Calls `visit` with each situation of held terms that fires.
    template <typename Visit> void for_each_firing(const Held& held, Visit visit) const;
    /// Adds a firing situation's strength to the terms its rules conclude.
    void add_strength(const Firing& firing, Strengths& strengths) const;
    double answer(const Strengths& strengths) const;
    double centroid(const Strengths& strengths) const;

    std::array<std::vector<Triangle>, premises.size()> premise_terms_;
    bool clamp_;
    double default_value_;
    /// The Desired_Position terms the rules give each situation, indexed as
    /// situation_index orders them; several where a conflict stands.
    std::vector<std::vector<Term>> conclusions_;
    Output_Samples samples_;
};
