// Mamdani evaluation that follows fuzzylite's arithmetic step by step, so
// that it gives the same number to the last bit: its comparisons with a
// tolerance, its minimum and maximum that pass over NaN, and its centroid's
// sums in the same order.
#include "engine/evaluation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

bool near(double a, double b) {
    return a == b || std::abs(a - b) < fuzzylite_tolerance ||
           (std::isnan(a) && std::isnan(b));
}

bool below(double a, double b) {
    return !near(a, b) && a < b;
}

bool above(double a, double b) {
    return !near(a, b) && a > b;
}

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


} // namespace

double membership(const Triangle& triangle, double x) {
    if (std::isnan(x)) {
        return x;
    }
    if (below(x, triangle.left_foot) || above(x, triangle.right_foot)) {
        return 0.0;
    }
    if (near(x, triangle.peak)) {
        return 1.0;
    }
    // Within the tolerance outside a foot this is a little below 0, as in
    // fuzzylite; such a strength never fires.
    if (below(x, triangle.peak)) {
        return (x - triangle.left_foot) / (triangle.peak - triangle.left_foot);
    }
    return (triangle.right_foot - x) / (triangle.right_foot - triangle.peak);
}

Controller::Controller(const Membership_Functions& terms,
                       Situation_Conclusions conclusions)
    : conclusions_(std::move(conclusions)) {
    for (std::size_t place = 0; place < premises.size(); ++place) {
        premise_terms_.at(place) =
            terms.at(static_cast<std::size_t>(premises.at(place)));
    }
    const std::vector<Triangle>& outputs =
        terms.at(static_cast<std::size_t>(conclusion));
    const double minimum = outputs.front().peak;
    const double maximum = outputs.back().peak;
    // As fuzzylite's Centroid computes them, operation for operation.
    const double step = (maximum - minimum) / centroid_resolution;
    for (int index = 0; index < centroid_resolution; ++index) {
        midpoints_.push_back(minimum + (index + 0.5) * step);
    }
    for (const Triangle& triangle : outputs) {
        std::vector<double>& values = output_memberships_.emplace_back();
        std::transform(midpoints_.begin(), midpoints_.end(), std::back_inserter(values),
                       [&](double x) { return membership(triangle, x); });
    }
}

void Controller::hold_terms(std::size_t premise, double value, Held_Terms& held) const {
    held.clear();
    const std::vector<Triangle>& terms = premise_terms_.at(premise);
    for (std::size_t term = 0; term < terms.size(); ++term) {
        // A rule fires when its strength, the smallest of its premises'
        // degrees (NaN passed over), is above 0; so does each of those degrees.
        const double degree = membership(terms[term], value);
        if (above(degree, 0.0) || std::isnan(degree)) {
            held.push_back({static_cast<Term>(term), degree});
        }
    }
}

std::vector<double> Controller::strengths(const Inputs& inputs) const {
    std::array<Held_Terms, premises.size()> held;
    for (std::size_t premise = 0; premise < premises.size(); ++premise) {
        hold_terms(premise, inputs.at(premise), held.at(premise));
    }
    static_assert(premises.size() == 4, "a loop below for each premise");
    std::vector<double> strengths(output_memberships_.size(), 0.0);
    // Only the rules of situations made of held terms can fire: at most two
    // terms a premise, so at most 16 situations.
    for (const Held_Term& puck : held[0]) {
        for (const Held_Term& possession : held[1]) {
            for (const Held_Term& score : held[2]) {
                for (const Held_Term& time : held[3]) {
                    const double strength = smaller(
                        smaller(smaller(puck.degree, possession.degree), score.degree),
                        time.degree);
                    if (!above(strength, 0.0)) {
                        continue;
                    }
                    const std::size_t situation = situation_index(
                        {puck.term, possession.term, score.term, time.term});
                    for (const Term term : conclusions_.at(situation)) {
                        strengths.at(term) = larger(strengths.at(term), strength);
                    }
                }
            }
        }
    }
    return strengths;
}

double Controller::centroid(const std::vector<double>& strengths) const {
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

double Controller::evaluate(const Inputs& inputs) const {
    const std::vector<double> fired = strengths(inputs);
    const bool any = std::any_of(fired.begin(), fired.end(),
                                 [](double strength) { return strength > 0.0; });
    return any ? centroid(fired) : std::numeric_limits<double>::quiet_NaN();
}

Situation_Conclusions situation_conclusions(const Rule_Base& base, std::optional<Keep> keep) {
    Situation_Conclusions conclusions(situation_count);
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        const std::optional<Term> kept = keep ? base.kept(situation, *keep) : std::nullopt;
        conclusions[situation] = kept ? std::vector<Term>{*kept} : base.conclusions(situation);
    }
    return conclusions;
}
