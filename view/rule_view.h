// rule_view: shows the controller a rule base makes, as a page or as the
// sample points of its control surfaces.
#pragma once

#include "console/program.h"

/// Writes the page or the CSV of the controller its files make, to standard
/// output unless -o names a file; "-" reads standard input. sound when it is
/// written, faulty when a line is malformed, failed when a file cannot be
/// read or written or the command line is wrong.
extern const Program rule_view;
