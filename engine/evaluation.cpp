// Mamdani evaluation that follows fuzzylite's arithmetic step by step, so
// that it gives the same number to the last bit: its comparisons with a
// tolerance, its minimum and maximum that pass over NaN, and its centroid's
// sums in the same order.
#include "engine/evaluation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

bool any_fired(const std::vector<double>& strengths) {
    return std::any_of(strengths.begin(), strengths.end(),
                       [](double strength) { return strength > 0.0; });
}

} // namespace

Evaluator::Evaluator(const Controller& controller)
    : clamp_(controller.clamp), default_value_(controller.default_value),
      conclusions_(situation_count) {
    for (std::size_t place = 0; place < premises.size(); ++place) {
        premise_terms_.at(place) = controller.terms_of(premises.at(place));
    }
    for (const Rule& rule : controller.rules) {
        conclusions_.at(situation_index(situation_of(rule)))
            .push_back(rule.term(conclusion));
    }
    const double minimum = controller.lowest(conclusion);
    const double maximum = controller.highest(conclusion);
    // As fuzzylite's Centroid computes them, operation for operation.
    const double step = (maximum - minimum) / controller.resolution;
    for (int index = 0; index < controller.resolution; ++index) {
        midpoints_.push_back(minimum + (index + 0.5) * step);
    }
    for (const Triangle& triangle : controller.terms_of(conclusion)) {
        std::vector<double>& values = output_memberships_.emplace_back();
        std::transform(midpoints_.begin(), midpoints_.end(), std::back_inserter(values),
                       [&](double x) { return membership(triangle, x); });
    }
}

double Evaluator::input_value(std::size_t premise, double value) const {
    if (!clamp_) {
        return value;
    }
    // fuzzylite's lock-range bounds without its tolerance; NaN stays NaN.
    const std::vector<Triangle>& terms = premise_terms_.at(premise);
    if (value > terms.back().peak) {
        return terms.back().peak;
    }
    if (value < terms.front().peak) {
        return terms.front().peak;
    }
    return value;
}

void Evaluator::hold_terms(std::size_t premise, double value, Held_Terms& held) const {
    held.clear();
    const std::vector<Triangle>& terms = premise_terms_.at(premise);
    for (std::size_t term = 0; term < terms.size(); ++term) {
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

void Evaluator::add_strength(const Firing& firing,
                             std::vector<double>& strengths) const {
    for (const Term term : conclusions(firing.situation)) {
        strengths.at(term) = larger(strengths.at(term), firing.strength);
    }
}

const std::vector<Term>& Evaluator::conclusions(const Situation& situation) const {
    return conclusions_.at(situation_index(situation));
}

double Evaluator::centroid(const std::vector<double>& strengths) const {
    double moment = 0.0;
    double area = 0.0;
    for (std::size_t point = 0; point < midpoints_.size(); ++point) {
        // The aggregate of the fired conclusions, each cut at its strength;
        // a conclusion no rule fired (strength 0) adds nothing to it.
        double height = 0.0;
        for (std::size_t term = 0; term < strengths.size(); ++term) {
            if (strengths[term] > 0.0) {
                height = larger(
                    height, smaller(output_memberships_[term][point], strengths[term]));
            }
        }
        moment += height * midpoints_[point];
        area += height;
    }
    return moment / area;
}

double Evaluator::answer(const std::vector<double>& strengths) const {
    return any_fired(strengths) ? centroid(strengths) : default_value_;
}

double Evaluator::evaluate(const Inputs& inputs) const {
    Held held;
    for (std::size_t premise = 0; premise < premises.size(); ++premise) {
        hold_terms(premise, input_value(premise, inputs.at(premise)), held.at(premise));
    }
    std::vector<double> strengths(output_memberships_.size(), 0.0);
    for_each_firing(held,
                    [&](const Firing& firing) { add_strength(firing, strengths); });
    return answer(strengths);
}

Evaluation Evaluator::evaluate_in_detail(const Inputs& inputs) const {
    Evaluation evaluation;
    for (std::size_t premise = 0; premise < premises.size(); ++premise) {
        evaluation.taken.at(premise) = input_value(premise, inputs.at(premise));
        hold_terms(premise, evaluation.taken.at(premise), evaluation.held.at(premise));
    }
    evaluation.strengths.assign(output_memberships_.size(), 0.0);
    for_each_firing(evaluation.held, [&](const Firing& firing) {
        evaluation.firings.push_back(firing);
        add_strength(firing, evaluation.strengths);
    });
    evaluation.fired = any_fired(evaluation.strengths);
    evaluation.answer = answer(evaluation.strengths);
    return evaluation;
}
