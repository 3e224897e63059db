// Mamdani evaluation that follows fuzzylite's arithmetic step by step, so
// that it gives the same number to the last bit: its comparisons with a
// tolerance, its minimum and maximum that pass over NaN, and its centroid's
// sums in the same order.
#include "engine/evaluation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

double smaller(double a, double b) {
    if (std::isnan(a)) {
        return b;
    }
    if (std::isnan(b)) {
        return a;
    }
    return a < b ? a : b;
}

double larger(double a, double b) {
    if (std::isnan(a)) {
        return b;
    }
    if (std::isnan(b)) {
        return a;
    }
    return a > b ? a : b;
}

bool any_fired(const Strengths& strengths) {
    return std::any_of(strengths.begin(), strengths.end(),
                       [](double strength) { return strength > 0.0; });
}

} // namespace

std::vector<double> centroid_midpoints(const Controller& controller) {
    const double minimum = controller.lowest(conclusion);
    const double maximum = controller.highest(conclusion);
    // As fuzzylite's Centroid computes them, operation for operation.
    const double step = (maximum - minimum) / controller.resolution;
    std::vector<double> midpoints;
    midpoints.reserve(static_cast<std::size_t>(controller.resolution));
    for (int index = 0; index < controller.resolution; ++index) {
        midpoints.push_back(minimum + (index + 0.5) * step);
    }
    return midpoints;
}

Output_Samples output_samples(const Controller& controller) {
    Output_Samples samples{centroid_midpoints(controller), {}, {}};
    const std::vector<double>& midpoints = samples.midpoints;
    for (const Triangle& triangle : controller.terms_of(conclusion)) {
        std::vector<double>& values = samples.memberships.emplace_back();
        std::transform(midpoints.begin(), midpoints.end(), std::back_inserter(values),
                       [&](double x) { return membership(triangle, x); });
        const auto positive = [](double value) { return value > 0.0; };
        const auto first = std::find_if(values.begin(), values.end(), positive);
        const auto last = std::find_if(values.rbegin(), values.rend(), positive).base();
        samples.supports.push_back(
            {static_cast<std::size_t>(first - values.begin()),
             static_cast<std::size_t>(std::max(first, last) - values.begin())});
    }
    return samples;
}

Evaluator::Evaluator(const Controller& controller)
    : clamp_(controller.clamp), default_value_(controller.default_value),
      conclusions_(situation_count), samples_(output_samples(controller)) {
    for (std::size_t place = 0; place < premises.size(); ++place) {
        premise_terms_.at(place) = controller.terms_of(premises.at(place));
    }
    for (const Rule& rule : controller.rules) {
        conclusions_.at(situation_index(situation_of(rule)))
            .push_back(rule.term(conclusion));
    }
    // In menu order, as every report lists a conflict's conclusions: the
    // maximum they are aggregated by does not depend on it.
    for (std::vector<Term>& terms : conclusions_) {
        std::sort(terms.begin(), terms.end());
    }
}

double Evaluator::input_value(std::size_t premise, double value) const {
    return clamp_ ? clamped(premise_terms_.at(premise), value) : value;
}

void Evaluator::hold_terms(std::size_t premise, double value, Held_Terms& held) const {
    held.clear();
    const std::vector<Triangle>& terms = premise_terms_.at(premise);
    for (std::size_t term = 0; term < terms.size(); ++term) {
        // The feet rise from term to term: past a left foot clearly above the
        // value, no term holds.
        if (clearly_below(value, terms[term].left_foot)) {
            break;
        }
        // A rule fires when its strength, the smallest of its premises'
        // degrees (NaN passed over), is above 0; so does each of those degrees.
        const double degree = membership(terms[term], value);
        if (clearly_above(degree, 0.0) || std::isnan(degree)) {
            held.push_back({static_cast<Term>(term), degree});
        }
    }
}

template <typename Visit>
void Evaluator::for_each_firing(const Held& held, Visit visit) const {
    static_assert(premises.size() == 4, "a loop below for each premise");
    // Only situations made of held terms can fire: at most two terms a
    // premise, so at most 16 situations.
    for (const Held_Term& puck : held[0]) {
        for (const Held_Term& possession : held[1]) {
            for (const Held_Term& score : held[2]) {
                for (const Held_Term& time : held[3]) {
                    const double strength = smaller(
                        smaller(smaller(puck.degree, possession.degree), score.degree),
                        time.degree);
                    if (clearly_above(strength, 0.0)) {
                        visit(
                            Firing{{puck.term, possession.term, score.term, time.term},
                                   strength});
                    }
                }
            }
        }
    }
}

void Evaluator::add_strength(const Firing& firing, Strengths& strengths) const {
    for (const Term term : conclusions(firing.situation)) {
        strengths.at(term) = larger(strengths.at(term), firing.strength);
    }
}

const std::vector<Term>& Evaluator::conclusions(const Situation& situation) const {
    return conclusions_.at(situation_index(situation));
}

double Evaluator::centroid(const Strengths& strengths) const {
    // Where no fired conclusion holds, the aggregate is 0, which adds nothing
    // to either sum; so the sums run, in order, over the midpoints where one
    // holds, and come out as fuzzylite's over all of them, to the last bit.
    std::array<std::size_t, term_count(conclusion)> fired{};
    std::size_t fired_count = 0;
    const std::vector<Support>& supports = samples_.supports;
    std::size_t from = samples_.midpoints.size();
    std::size_t to = 0;
    for (std::size_t term = 0; term < strengths.size(); ++term) {
        if (strengths[term] > 0.0) {
            fired.at(fired_count++) = term;
            from = std::min(from, supports[term].first);
            to = std::max(to, supports[term].end);
        }
    }
    if (from >= to) {
        // No midpoint under any fired conclusion: 0 / 0, as fuzzylite has it.
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The aggregate of the fired conclusions, each cut at its strength, each
    // over its own support; neither a membership nor a fired strength is NaN
    // here, and the maximum comes out the same in any order.
    // On the stack at the usual resolution; a finer one takes the heap.
    std::array<double, 128> near; // NOLINT: zeroed below, as far as used
    std::vector<double> far(to - from > near.size() ? to - from : 0);
    double* const heights = far.empty() ? near.data() : far.data();
    std::fill_n(heights, to - from, 0.0);
    for (std::size_t index = 0; index < fired_count; ++index) {
        const std::size_t term = fired[index];
        const std::vector<double>& memberships = samples_.memberships[term];
        for (std::size_t point = supports[term].first; point < supports[term].end;
             ++point) {
            double& height = heights[point - from];
            height = std::max(height, std::min(memberships[point], strengths[term]));
        }
    }
    double moment = 0.0;
    double area = 0.0;
    for (std::size_t point = from; point < to; ++point) {
        moment += heights[point - from] * samples_.midpoints[point];
        area += heights[point - from];
    }
    return moment / area;
}

double Evaluator::answer(const Strengths& strengths) const {
    return any_fired(strengths) ? centroid(strengths) : default_value_;
}

double Evaluator::evaluate(const Inputs& inputs) const {
    return answer_at(inputs).value;
}

Evaluator::Answer Evaluator::answer_at(const Inputs& inputs) const {
    Held held;
    for (std::size_t premise = 0; premise < premises.size(); ++premise) {
        hold_terms(premise, input_value(premise, inputs.at(premise)), held.at(premise));
    }
    Strengths strengths{};
    for_each_firing(held,
                    [&](const Firing& firing) { add_strength(firing, strengths); });
    return {answer(strengths), any_fired(strengths)};
}

Evaluation Evaluator::evaluate_in_detail(const Inputs& inputs) const {
    Evaluation evaluation;
    for (std::size_t premise = 0; premise < premises.size(); ++premise) {
        evaluation.taken.at(premise) = input_value(premise, inputs.at(premise));
        hold_terms(premise, evaluation.taken.at(premise), evaluation.held.at(premise));
    }
    for_each_firing(evaluation.held, [&](const Firing& firing) {
        evaluation.firings.push_back(firing);
        add_strength(firing, evaluation.strengths);
    });
    evaluation.fired = any_fired(evaluation.strengths);
    evaluation.answer = answer(evaluation.strengths);
    return evaluation;
}
