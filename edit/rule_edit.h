// rule_edit: makes a rule base say one thing for each situation, as the user
// means it, in the file format every program of the suite reads.
#pragma once

#include "console/program.h"

/// Writes the rule base its files form as one rule a situation, to standard
/// output unless -o names a file; "-" reads standard input. sound when the
/// rules are written, conflicts or not; faulty when a line is malformed;
/// failed when a file cannot be read or written or the command line is
/// wrong. Nothing is written unless the status is sound. With --dry-run,
/// tells on standard output what it would do instead, with the same status.
extern const Program rule_edit;
