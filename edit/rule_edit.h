// rule_edit: makes a rule base say one thing for each situation, as the user
// means it, in the file format every program of the suite reads.
#pragma once

#include "console/messages.h"

#include <iosfwd>
#include <string>
#include <vector>

/// Runs the editor on its command-line arguments; "-" reads descriptor
/// `standard_input`, and the rules go to `out` unless -o names a file.
/// sound when the rules are written, conflicts or not; faulty when a line is
/// malformed; failed when a file cannot be read or written or the command
/// line is wrong. Nothing is written unless the status is sound.
Exit_Status run_rule_edit(const std::vector<std::string>& arguments, int standard_input,
                          std::ostream& out, const Messages& messages);
