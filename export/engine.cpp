// Triangles and distinct rules, derived from the vocabulary alone.
#include "export/engine.h"

#include <cmath>

// Lays triangles over a span of peaks and gathers distinct rules. default_span gives spread_terms
// a span whose step comes out as 1. Distinct_Rules keeps one flag for each pair of situation and
// conclusion: add sets the flags and conflicts reads them back, so both must lay out the index
// alike.
Peak_Span default_span(Variable variable) {
    return {0.0, static_cast<double>(term_count(variable) - 1)};
}

std::optional<std::vector<Triangle>> spread_terms(Variable variable,
                                                  const Peak_Span& span) {
    const std::size_t count = term_count(variable);
    const double step = (span.high - span.low) / static_cast<double>(count - 1);
    // Every peak is computed once, so that a foot and the neighbouring peak
    // are the same number and the same text.
    std::vector<double> peaks{span.low - step};
    // Stops one short, so that the last peak is span.high itself and not a rounded sum. Three
    // terms over 0 to 1 give the peaks -0.5, 0, 0.5, 1 and 1.5, of which the outer two serve only
    // as feet.
    for (std::size_t index = 0; index + 1 < count; ++index) {
        peaks.push_back(span.low + static_cast<double>(index) * step);
    }
    peaks.push_back(span.high);
    peaks.push_back(span.high + step);
    for (std::size_t index = 0; index < peaks.size(); ++index) {
        // Turns away a reversed or empty span, a sum that overflows, and a step so small that
        // rounding makes neighbours equal.
        if (!std::isfinite(peaks[index]) ||
            (index > 0 && peaks[index - 1] >= peaks[index])) {
            return std::nullopt;
        }
    }
    std::vector<Triangle> terms;
    for (std::size_t index = 1; index + 1 < peaks.size(); ++index) {
        terms.push_back({peaks[index - 1], peaks[index], peaks[index + 1]});
    }
    return terms;
}

Distinct_Rules::Distinct_Rules() : seen_(situation_count * term_count(conclusion)) {}

void Distinct_Rules::add(const Rule& rule) {
    // The situation picks a row and the conclusion a column: with 5 conclusions, situation 2 and
    // column 3 give 2 * 5 + 3 = 13.
    const std::size_t at =
        situation_index(situation_of(rule)) * term_count(conclusion) +
        (rule.code(conclusion) - first_code(conclusion));
    if (!seen_[at]) {
        seen_[at] = true;
        rules_.push_back(rule);
    }
}

std::vector<Conflict> Distinct_Rules::conflicts() const {
    std::vector<Conflict> conflicts;
    const std::size_t conclusions = term_count(conclusion);
    for (std::size_t situation = 0; situation * conclusions < seen_.size();
         ++situation) {
        Conflict conflict{situation_at(situation), {}};
        for (std::size_t index = 0; index < conclusions; ++index) {
            if (seen_[situation * conclusions + index]) {
                conflict.conclusions.push_back(
                    static_cast<Term_Code>(first_code(conclusion) + index));
            }
        }
        if (conflict.conclusions.size() > 1) {
            conflicts.push_back(conflict);
        }
    }
    return conflicts;
}
