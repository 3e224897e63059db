// The controller a rule base makes, as one model that the evaluation
// computes and every exporter writes: Mamdani, AND and implication the
// minimum, aggregation the maximum, the centroid over `resolution` midpoints
// of the output range.
#pragma once

#include "engine/membership.h"
#include "rules/rule.h"
#include "rules/rule_base.h"

#include <limits>
#include <optional>
#include <vector>

/// How many midpoints of the output range the centroid is taken over, as
/// fuzzylite takes it by default.
constexpr int centroid_resolution = 100;

/// The largest size of a number in the output range. The centroid sums a
/// height of at most 1 times a midpoint over every midpoint, and that sum
/// must stay finite, rounding included.
constexpr double largest_output_magnitude = 1e306;
static_assert(largest_output_magnitude * (centroid_resolution + 1) <=
                  std::numeric_limits<double>::max(),
              "the centroid's sum of moments stays finite");

/// What the user asks of the controller besides its rules.
struct Controller_Options {
    Peak_Spans spans;
    /// Nothing where a conflict stands as it is, aggregated.
    std::optional<Keep> keep;
    bool clamp = false;
    /// Nothing where no rule firing answers NaN.
    std::optional<double> default_value;
};

struct Controller {
    Membership_Functions terms;
    /// Each distinct rule once, in the order first read, numbered as its
    /// first; where `keep` settled a conflict, only the conclusion kept.
    std::vector<Rule> rules;
    /// How many midpoints of the output range the centroid is taken over.
    int resolution = centroid_resolution;
    /// Whether an input beyond its range is taken at the range's nearest
    /// end, as fuzzylite's lock-range takes it.
    bool clamp = false;
    /// The answer where no rule fires.
    double default_value = std::numeric_limits<double>::quiet_NaN();

    const std::vector<Triangle>& terms_of(Variable variable) const {
        return terms.at(static_cast<std::size_t>(variable));
    }
    /// A variable's range: from its first peak to its last.
    double lowest(Variable variable) const { return terms_of(variable).front().peak; }
    double highest(Variable variable) const { return terms_of(variable).back().peak; }
};

Controller controller_of(const Rule_Base& base, const Controller_Options& options);
