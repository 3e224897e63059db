// The membership functions of a controller: a triangle for every term of
// every variable, their peaks spread evenly over each variable's span.
#pragma once

#include "console/command_line.h"
#include "rules/rule_vocabulary.h"

#include <array>
#include <optional>
#include <string>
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

/// Peaks at 0, 1, 2, ... in menu order.
Peak_Span default_span(Variable variable);

/// `variable`'s terms in menu order, peaks spread evenly over `span` and feet
/// at the neighbouring peaks; nothing when they do not come out finite and
/// strictly increasing.
std::optional<std::vector<Triangle>> spread_terms(Variable variable,
                                                  const Peak_Span& span);

/// Every variable's terms, over the spans asked for or the default ones;
/// the spans have been taken by take_range.
Membership_Functions membership_functions(const Peak_Spans& spans);

/// Takes "VARIABLE=LOW:HIGH" into `spans`, as the --range option does.
Complaint take_range(Peak_Spans& spans, const std::string& range);
