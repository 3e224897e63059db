// Triangles derived from the vocabulary alone, and fuzzylite's way of
// measuring against them.
#include "engine/membership.h"

#include <algorithm>
#include <cmath>

// With n terms the span is n - 1 wide, so spread_terms gets a step of exactly 1: five terms give 0
// to 4 and peaks at 0, 1, 2, 3 and 4.
Peak_Span default_span(Variable variable) {
    return {0.0, static_cast<double>(term_count(variable) - 1)};
}

std::optional<std::vector<Triangle>> spread_terms(Variable variable,
                                                  const Peak_Span& span) {
    const std::size_t count = term_count(variable);
    // Between n peaks there are n - 1 steps. A variable with a single term would divide by 0, and
    // the infinity or NaN that follows is turned away by the finite check below.
    const double step = (span.high - span.low) / static_cast<double>(count - 1);
    // Every peak is computed once, so that a foot and the neighbouring peak
    // are the same number and the same text.
    std::vector<double> peaks{span.low - step};
    for (std::size_t index = 0; index + 1 < count; ++index) {
        peaks.push_back(span.low + static_cast<double>(index) * step);
    }
    // The last peak is span.high itself, not low plus a multiple of step, which rounding could
    // leave slightly off the end asked for.
    peaks.push_back(span.high);
    peaks.push_back(span.high + step);
    for (std::size_t index = 0; index < peaks.size(); ++index) {
        // The two outer feet are checked as well. A span too wide overflows to infinity, and one
        // too narrow for its magnitude rounds neighbours to the same number.
        if (!std::isfinite(peaks[index]) ||
            (index > 0 && peaks[index - 1] >= peaks[index])) {
            return std::nullopt;
        }
    }
    std::vector<Triangle> terms;
    // The first and last entries serve only as feet. Five terms over 0 to 4 have the entries -1 to
    // 5 and the triangles (-1, 0, 1) up to (3, 4, 5).
    for (std::size_t index = 1; index + 1 < peaks.size(); ++index) {
        terms.push_back({peaks[index - 1], peaks[index], peaks[index + 1]});
    }
    return terms;
}

bool peaks_apart(const std::vector<Triangle>& terms) {
    return std::all_of(terms.begin(), terms.end(), [](const Triangle& term) {
        return term.peak - term.left_foot >= closest_peaks &&
               term.right_foot - term.peak >= closest_peaks;
    });
}

Membership_Functions membership_functions(const Peak_Spans& spans) {
    Membership_Functions functions;
    for (std::size_t index = 0; index < variable_count; ++index) {
        const auto variable = static_cast<Variable>(index);
        // value() throws where spread_terms gives nothing. take_range puts a span through the same
        // spread_terms before keeping it, so a span from there passes here.
        functions.at(index) =
            spread_terms(variable, spans.at(index).value_or(default_span(variable)))
                .value();
    }
    return functions;
}

std::vector<double> peaks_of(const std::vector<Triangle>& terms) {
    std::vector<double> peaks(terms.size());
    std::transform(terms.begin(), terms.end(), peaks.begin(),
                   [](const Triangle& triangle) { return triangle.peak; });
    return peaks;
}

// `terms` must not be empty, since front() and back() are read unchecked. NaN fails both
// comparisons and falls through to the last return.
double clamped(const std::vector<Triangle>& terms, double value) {
    if (value > terms.back().peak) {
        return terms.back().peak;
    }
    if (value < terms.front().peak) {
        return terms.front().peak;
    }
    return value;
}

std::optional<Term_Degree> strongest_term(const std::vector<Triangle>& terms,
                                          double value) {
    std::optional<Term_Degree> strongest;
    double highest = 0.0;
    for (std::size_t term = 0; term < terms.size(); ++term) {
        const double degree = membership(terms[term], value);
        // With peaks at 0, 1 and 2, the value 1.5 has degree 0.5 in the last two terms; the second
        // does not clearly exceed the first, so the term at 1 stays. A NaN degree is above
        // nothing, which leaves the result empty.
        if (clearly_above(degree, highest)) {
            strongest = Term_Degree{static_cast<Term>(term), degree};
            highest = degree;
        }
    }
    return strongest;
}

std::optional<Term> nearest_term(const std::vector<Triangle>& terms, double value) {
    // Within the range the peak nearest is the term of highest membership,
    // since neighbouring triangles fall as they rise, evenly.
    const std::optional<Term_Degree> strongest =
        strongest_term(terms, clamped(terms, value));
    return strongest ? std::optional<Term>(strongest->term) : std::nullopt;
}
