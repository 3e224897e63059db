// rule_export: turns a rule base into a fuzzy engine that fuzzylite, GNU
// Octave and MATLAB load.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

/// Runs the exporter on its command-line arguments; "-" reads
/// `standard_input`, and the engine goes to `out` unless -o names a file.
/// Returns 0 when the engine is written, 1 when a line is malformed, 2 when a
/// file cannot be read or written or the command line is wrong.
int run_rule_export(const std::vector<std::string>& arguments,
                    std::FILE* standard_input, std::ostream& out, std::ostream& err);
