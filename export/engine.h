// The Mamdani engine a rule base becomes: a triangle for every term of every
// variable, and each distinct rule once, in the order first read.
#pragma once

#include "rules/rule_line.h"
#include "rules/situation.h"

#include <array>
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

/// Peaks at 0, 1, 2, ... in menu order.
Peak_Span default_span(Variable variable);

/// `variable`'s terms in menu order, peaks spread evenly over `span` and feet
/// at the neighbouring peaks; nothing when they do not come out finite and
/// strictly increasing.
std::optional<std::vector<Triangle>> spread_terms(Variable variable,
                                                  const Peak_Span& span);

/// A situation whose rules conclude differently, in menu order.
struct Conflict {
    Situation premises;
    std::vector<Term_Code> conclusions;
};

/// Keeps each rule once whatever its number, in the order first read; memory
/// grows with the distinct rules only.
class Distinct_Rules {
public:
    Distinct_Rules();

    void add(const Rule& rule);
    const std::vector<Rule>& rules() const { return rules_; }
    /// In the vocabulary's order of situations.
    std::vector<Conflict> conflicts() const;

private:
    std::vector<bool> seen_; ///< by situation, then conclusion
    std::vector<Rule> rules_;
};

struct Engine {
    /// Indexed by Variable.
    std::array<std::vector<Triangle>, variable_count> terms;
    std::vector<Rule> rules;
};
