// rule_eval: what the controller a rule base makes answers at given points,
// and, asked, why.
#pragma once

#include "console/program.h"

/// Writes the controller's answer at each point, as CSV or explained, to
/// standard output unless -o names a file; "-" reads standard input. sound
/// when every answer is written, faulty when a rule line or a point line is
/// malformed, failed when a file cannot be read or written or the command
/// line is wrong.
extern const Program rule_eval;
