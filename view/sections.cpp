// The colour scale every section paints with, and the names of values.
#include "view/sections.h"

#include "engine/evaluation.h"
#include "rules/situation.h"

namespace {

// Evaluates a controller of one rule, for situation 0, with each premise at its lowest value, so
// the answer is shaped by `term` and no other output term.
double answer_alone(const Controller& controller, Term term) {
    const Controller alone{controller.terms, {rule_for(0, situation_at(0), term)}};
    Inputs at{};
    for (std::size_t place = 0; place < premises.size(); ++place) {
        at.at(place) = controller.lowest(premises.at(place));
    }
    return Evaluator(alone).evaluate(at);
}

} // namespace

Colour_Scale colour_scale(const Controller& controller) {
    const Colour_Scale reached{
        answer_alone(controller, 0),
        answer_alone(controller, static_cast<Term>(term_count(conclusion) - 1))};
    // Equal ends would make fraction() divide by zero, and a NaN end fails the comparison too;
    // both fall back to the outer peaks.
    return reached.low < reached.high ? reached
                                      : Colour_Scale{controller.lowest(conclusion),
                                                     controller.highest(conclusion)};
}

// Indexed by term. On a scale from 10 to 90 a peak at 30 gives 0.25, and one at 0 is clamped to 0.
Term_Colours::Term_Colours(const Controller& controller, const Colour_Scale& scale) {
    for (const Triangle& term : controller.terms_of(conclusion)) {
        fractions.push_back(scale.fraction(term.peak));
    }
}

std::string value_named(const Controller& controller, Variable variable, double value,
                        const std::string& label) {
    const std::vector<Triangle>& terms = controller.terms_of(variable);
    for (std::size_t term = 0; term < terms.size(); ++term) {
        // Exact equality is meant: a value merely near a peak keeps its plain label.
        if (terms[term].peak == value) {
            return std::string(term_text(variable, static_cast<Term>(term))) + " = " +
                   label;
        }
    }
    return label;
}

Panel_Inputs panel_inputs(const Surface_Grid& grid) {
    // The grid's order runs from slowest to fastest: the last input changes from cell to cell, the
    // one before it from row to row.
    return {premises.at(grid.order[3]),
            premises.at(grid.order[2]),
            {premises.at(grid.order[0]), premises.at(grid.order[1])}};
}
