// rule_learn: reads recorded play and writes the rule base it makes.
#pragma once

#include "console/program.h"

/// Writes one rule line for each situation the play covers, to standard
/// output unless -o names a file, and a summary on standard error; "-" reads
/// standard input. sound when the rules are written, faulty when a line of
/// play is bad, failed when a file cannot be read or written or the command
/// line is wrong.
extern const Program rule_learn;
