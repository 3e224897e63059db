// rule_view: shows the controller a rule base makes, as a page or as the
// sample points of its control surfaces.
#pragma once

#include "console/messages.h"

#include <iosfwd>
#include <string>
#include <vector>

/// Runs the viewer on its command-line arguments; "-" reads descriptor
/// `standard_input`, and the page goes to `out` unless -o names a file.
/// sound when it is written, faulty when a line is malformed, failed when a
/// file cannot be read or written or the command line is wrong.
Exit_Status run_rule_view(const std::vector<std::string>& arguments, int standard_input,
                          std::ostream& out, const Messages& messages);
