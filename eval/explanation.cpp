// Every figure in an account is the evaluator's own, so the account and the
// CSV cannot disagree; this file only words them.
#include "eval/explanation.h"

#include "console/number_text.h"
#include "rules/report.h"

#include <cmath>

namespace {

std::string point_text(const Inputs& inputs) {
    std::string text;
    for (const double input : inputs) {
        text.append(text.empty() ? "" : ",").append(number_text(input));
    }
    return text;
}

// The empty case has to come first, since front() needs an element. Only the first degree is
// tested for nan: an input that is nan has its terms listed at nan, and one sentence stands for
// them all.
std::string held_text(Variable input, const Held_Terms& held) {
    if (held.empty()) {
        return "no term holds";
    }
    if (std::isnan(held.front().degree)) {
        return "every term at nan, which counts for nothing";
    }
    std::string text;
    for (const Held_Term& term : held) {
        text.append(text.empty() ? "" : ", ")
            .append(term_text(input, term.term))
            .append(" ")
            .append(number_text(term.degree));
    }
    return text;
}

std::string inputs_text(const Inputs& inputs, const Evaluation& evaluation) {
    std::string text;
    // `place` indexes premises, inputs, taken and held alike, so all four must keep the variables
    // in rule order.
    for (std::size_t place = 0; place < premises.size(); ++place) {
        const Variable input = premises.at(place);
        const double given = inputs.at(place);
        const double taken = evaluation.taken.at(place);
        text.append("  ")
            .append(variable_name(input))
            .append(" ")
            .append(number_text(given));
        // The texts are compared, not the numbers, because nan is unequal to itself: an input of
        // nan taken as nan would otherwise be reported as changed.
        if (number_text(taken) != number_text(given)) {
            text.append(", taken as ").append(number_text(taken));
        }
        text.append(": ")
            .append(held_text(input, evaluation.held.at(place)))
            .append("\n");
    }
    return text;
}

std::string rule_text(const Explained_Controller& explained, const Firing& firing,
                      Term term) {
    // Uses are looked up by situation and conclusion together, so two conclusions of one situation
    // each list their own places.
    const Uses& uses = explained.base.uses(situation_index(firing.situation), term);
    return "    " + situation_terms(firing.situation) + " -> " +
           std::string(term_text(conclusion, term)) + ", strength " +
           number_text(firing.strength) + ": " +
           places_listed(explained.base, uses, " ") + "\n";
}

std::string rules_text(const Explained_Controller& explained,
                       const Evaluation& evaluation) {
    std::string text = "  Rules that fire:\n";
    // A firing is a situation that holds, whether or not a rule covers it. One with two
    // conclusions gives two lines, and one with none gives no line.
    for (const Firing& firing : evaluation.firings) {
        for (const Term term : explained.evaluator.conclusions(firing.situation)) {
            text.append(rule_text(explained, firing, term));
        }
    }
    std::string conclusions;
    for (const Term term : Terms_Of(conclusion)) {
        // Terms at zero strength are left out, and a nan strength would be too, since it fails
        // this comparison.
        if (evaluation.strengths.at(term) > 0.0) {
            conclusions.append(conclusions.empty() ? "" : ", ")
                .append(term_text(conclusion, term))
                .append(" ")
                .append(number_text(evaluation.strengths.at(term)));
        }
    }
    return text.append("  Conclusions: ").append(conclusions).append("\n");
}

/// The inputs that hold no term, each with its range, and what --clamp does.
std::string beyond_text(const Explained_Controller& explained,
                        const Evaluation& evaluation) {
    std::string text;
    for (std::size_t place = 0; place < premises.size(); ++place) {
        // A nan input is passed over here as well: its terms are listed, though at nan, so it is
        // not taken for one out of range.
        if (!evaluation.held.at(place).empty()) {
            continue;
        }
        const Variable input = premises.at(place);
        const double low = explained.controller.lowest(input);
        const double high = explained.controller.highest(input);
        const double value = evaluation.taken.at(place);
        // The value is already known to lie outside the range, so one comparison picks the end.
        // For a range of 0 to 100, -3 would be taken at 0 and 130 at 100.
        text.append("    ")
            .append(variable_name(input))
            .append(" ")
            .append(number_text(value))
            .append(" is beyond its range ")
            .append(number_text(low))
            .append(" to ")
            .append(number_text(high))
            .append("; --clamp would take it at ")
            .append(number_text(value < low ? low : high))
            .append("\n");
    }
    return text;
}

// Tries the causes in order: an input beyond its range, then no situation at all, then situations
// without a rule. It is meant for an evaluation that did not fire, as the last message takes for
// granted that no firing has a conclusion.
std::string why_none_text(const Explained_Controller& explained,
                          const Evaluation& evaluation) {
    const std::string beyond = beyond_text(explained, evaluation);
    // Has to precede the test for empty firings, which blames nan and would give the wrong cause
    // for an input out of range.
    if (!beyond.empty()) {
        return "  No rule fires: an input holds no term.\n" + beyond;
    }
    if (evaluation.firings.empty()) {
        return "  No rule fires: every input is nan.\n";
    }
    std::string text = "  No rule fires: no rule for the situations that hold here.\n";
    for (const Firing& firing : evaluation.firings) {
        text.append("    ").append(situation_terms(firing.situation)).append("\n");
    }
    return text;
}

} // namespace

// The point is evaluated once, and every section is worded from that one result, so the terms,
// rules and answer shown belong together.
std::string explanation(const Explained_Controller& explained, const Inputs& inputs) {
    const Evaluation evaluation = explained.evaluator.evaluate_in_detail(inputs);
    std::string text =
        "At " + point_text(inputs) + ":\n" + inputs_text(inputs, evaluation);
    text.append(evaluation.fired ? rules_text(explained, evaluation)
                                 : why_none_text(explained, evaluation));
    text.append("  Desired_Position: ").append(number_text(evaluation.answer));
    // With no rule fired, a number can only be the default's. An unfired answer of 50 is marked
    // (--default), while nan is left unmarked.
    const bool defaulted = !evaluation.fired && !std::isnan(evaluation.answer);
    return text.append(defaulted ? " (--default)\n" : "\n");
}
