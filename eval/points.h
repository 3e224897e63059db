// The points the controller is asked about, as written on the command line
// and in a points file: four values in rule order, each a number or a term
// standing for its peak. No I/O happens here.
#pragma once

#include "console/command_line.h"
#include "engine/evaluation.h"
#include "engine/value_line.h"

#include <array>
#include <string_view>

using Point = std::array<Point_Value, premises.size()>;

/// Takes "P,S,C,T" into `point`; what is wrong with it, if anything. Given
/// `fifth`, a line may hold a fifth value, as rule_eval's own CSV does: its
/// text goes there, unread, and is empty where there is none.
Complaint read_point(std::string_view text, Point& point,
                     std::string_view* fifth = nullptr);

/// Whether `line` names the four inputs in rule order, as a CSV header does,
/// or all five variables.
bool is_header(std::string_view line);

/// The inputs the point stands for in `controller`.
Inputs inputs_of(const Point& point, const Controller& controller);
