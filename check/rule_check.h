// rule_check: reads rule files and reports on the rule base they form.
#pragma once

#include "console/messages.h"

#include <iosfwd>
#include <string>
#include <vector>

/// Runs the checker on its command-line arguments; "-" reads descriptor
/// `standard_input`. `out` is flushed and checked before the end. sound for a
/// rule base without malformed lines or conflicts, faulty for one with
/// either, failed when a file cannot be read, `out` cannot be written or the
/// command line is wrong.
Exit_Status run_rule_check(const std::vector<std::string>& arguments, int standard_input,
                           std::ostream& out, const Messages& messages);
