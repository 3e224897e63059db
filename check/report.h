// The checker's report: the summary, the coverage grid, the conflicts and
// the reused rule numbers; or, for scripts, the situations no rule covers.
#pragma once

#include "check/rule_base.h"

#include <iosfwd>
#include <string>
#include <vector>

/// `file_labels` names the files by their place on the command line.
void print_report(std::ostream& out, const Rule_Base& rule_base,
                  const std::vector<std::string>& file_labels);

void print_missing_situations(std::ostream& out, const Rule_Base& rule_base);
