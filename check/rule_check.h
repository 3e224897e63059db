// rule_check: reads rule files and reports on the rule base they form.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

/// Runs the checker on its command-line arguments; "-" reads
/// `standard_input`. Every message goes to `err`; `out` is flushed and
/// checked before the end. Returns 0 for a rule base without malformed lines
/// or conflicts, 1 for one with either, 2 when a file cannot be read, `out`
/// cannot be written or the command line is wrong.
int run_rule_check(const std::vector<std::string>& arguments, std::FILE* standard_input,
                   std::ostream& out, std::ostream& err);
