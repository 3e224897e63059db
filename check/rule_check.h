// rule_check: reads rule files and reports on the rule base they form.
#pragma once

#include "console/program.h"

/// Reports on the rule base its files form; "-" reads standard input. sound
/// for a rule base without malformed lines or conflicts, faulty for one with
/// either, failed when a file cannot be read, standard output cannot be
/// written or the command line is wrong.
extern const Program rule_check;
