// rule_export: turns a rule base into a fuzzy engine that fuzzylite, GNU
// Octave and MATLAB load.
#pragma once

#include "console/program.h"

/// Writes the engine of the rule base its files form, to standard output
/// unless -o names a file; "-" reads standard input. sound when the engine
/// is written, faulty when a line is malformed, failed when a file cannot be
/// read or written or the command line is wrong.
extern const Program rule_export;
