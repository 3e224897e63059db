// The checker's report: the summary, the coverage grid, the conflicts and
// the reused rule numbers; or, for scripts, the situations no rule covers.
#pragma once

#include "rules/rule_base.h"
#include "rules/rule_numbers.h"

#include <iosfwd>
#include <string>
#include <vector>

void print_report(std::ostream& out, const Rule_Base& rule_base,
                  const Rule_Numbers& numbers);

void print_missing_situations(std::ostream& out, const Rule_Base& rule_base);
