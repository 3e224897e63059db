// A line of recorded play read as a row: five values in rule order, each a
// number or a term standing for its peak. No I/O happens here.
#pragma once

#include "console/description.h"
#include "learn/learning.h"

#include <string_view>

/// Takes a line into `row`, terms at their peaks in `terms`; what is wrong
/// with it, if anything.
Complaint read_play_row(std::string_view line, const Membership_Functions& terms,
                        Play_Row& row);

/// Whether `line` names the five variables in rule order, as a CSV header.
bool is_play_header(std::string_view line);
