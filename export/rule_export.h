// rule_export: turns a rule base into a fuzzy engine that fuzzylite, GNU
// Octave and MATLAB load.
#pragma once

#include "console/messages.h"

#include <iosfwd>
#include <string>
#include <vector>

/// Runs the exporter on its command-line arguments; "-" reads descriptor
/// `standard_input`, and the engine goes to `out` unless -o names a file.
/// sound when the engine is written, faulty when a line is malformed, failed
/// when a file cannot be read or written or the command line is wrong.
Exit_Status run_rule_export(const std::vector<std::string>& arguments, int standard_input,
                            std::ostream& out, const Messages& messages);
