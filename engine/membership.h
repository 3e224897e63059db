// The membership functions of a controller: a triangle for every term of
// every variable, their peaks spread evenly over each variable's span, and
// how fuzzylite measures a value against them.
#pragma once

#include "rules/rule_vocabulary.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

/// Where a variable's first and last peaks stand.
struct Peak_Span {
    double low;
    double high;
};

struct Triangle {
    double left_foot;
    double peak;
    double right_foot;
};

/// Indexed by Variable, each variable's terms in menu order.
using Membership_Functions = std::array<std::vector<Triangle>, variable_count>;

/// The span asked for each variable; nothing where the default stands.
using Peak_Spans = std::array<std::optional<Peak_Span>, variable_count>;

/// How fuzzylite tells two numbers apart: closer than this they are equal.
constexpr double fuzzylite_tolerance = 1e-6;

/// Neighbouring peaks closer than this cannot be told apart by the toolkits
/// that load an engine.
constexpr double closest_peaks = fuzzylite_tolerance;

/// fuzzylite's comparisons, which take numbers within the tolerance (or both
/// NaN) as equal.
/// Inline, since every evaluation of a point makes dozens of them.
inline bool roughly_equal(double a, double b) {
    return a == b || std::abs(a - b) < fuzzylite_tolerance ||
           (std::isnan(a) && std::isnan(b));
}
inline bool clearly_below(double a, double b) {
    return !roughly_equal(a, b) && a < b;
}
inline bool clearly_above(double a, double b) {
    return !roughly_equal(a, b) && a > b;
}

/// fuzzylite's Triangle: 1 within the tolerance of the peak, 0 beyond the
/// tolerance outside the feet, NaN for NaN.
inline double membership(const Triangle& triangle, double x) {
    if (std::isnan(x)) {
        return x;
    }
    if (clearly_below(x, triangle.left_foot) || clearly_above(x, triangle.right_foot)) {
        return 0.0;
    }
    if (roughly_equal(x, triangle.peak)) {
        return 1.0;
    }
    // Within the tolerance outside a foot this is a little below 0, as in
    // fuzzylite; such a strength never fires.
    if (clearly_below(x, triangle.peak)) {
        return (x - triangle.left_foot) / (triangle.peak - triangle.left_foot);
    }
    return (triangle.right_foot - x) / (triangle.right_foot - triangle.peak);
}

/// `value` taken into the range of `terms`, from the first peak to the last,
/// as fuzzylite's lock-range takes it: without its tolerance; NaN stays NaN.
double clamped(const std::vector<Triangle>& terms, double value);

/// A term and its degree of membership at a value.
struct Term_Degree {
    Term term;
    double degree;
};

/// The term of highest membership at `value`, as fuzzylite's
/// highestMembership names it: a later term only where its degree is clearly
/// higher, so that equal degrees go to the lower menu code. Nothing where no
/// degree is clearly above 0, NaN included.
std::optional<Term_Degree> strongest_term(const std::vector<Triangle>& terms,
                                          double value);

/// The term whose peak lies nearest `value`, the lower on a tie; nothing for
/// NaN. Beyond the range, the term at its nearest end.
std::optional<Term> nearest_term(const std::vector<Triangle>& terms, double value);

/// Peaks at 0, 1, 2, ... in menu order.
Peak_Span default_span(Variable variable);

/// `variable`'s terms in menu order, peaks spread evenly over `span` and feet
/// at the neighbouring peaks; nothing when they do not come out finite and
/// strictly increasing.
std::optional<std::vector<Triangle>> spread_terms(Variable variable,
                                                  const Peak_Span& span);

/// The terms' peaks, in their order.
std::vector<double> peaks_of(const std::vector<Triangle>& terms);

/// Whether neighbouring peaks stand far enough apart to be told apart.
bool peaks_apart(const std::vector<Triangle>& terms);

/// Every variable's terms, over the spans asked for or the default ones;
/// the spans are ones spread_terms accepts.
Membership_Functions membership_functions(const Peak_Spans& spans);
