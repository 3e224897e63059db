// The points the controller is asked about, as written on the command line
// and in a points file: four values in rule order, each a number or a term
// standing for its peak. No I/O happens here.
#pragma once

#include "console/command_line.h"
#include "engine/evaluation.h"

#include <array>
#include <optional>
#include <string_view>

/// One input as written: a term stands for its peak, which --range moves,
/// so it is kept as the term until the controller is known.
struct Point_Value {
    std::optional<Term> term;
    double number = 0.0;
    /// The number as read, where it is already as number_text writes it, so
    /// that a writer copies it rather than writing it again; a view of the
    /// text read, good only while that text lives; empty otherwise.
    std::string_view written;
};

using Point = std::array<Point_Value, premises.size()>;

/// Takes "P,S,C,T" into `point`; what is wrong with it, if anything.
Complaint read_point(std::string_view text, Point& point);

/// Whether `line` names the four inputs in rule order, as a CSV header does.
bool is_header(std::string_view line);

/// Whether `line` holds nothing but blanks.
bool is_blank(std::string_view line);

/// The inputs the point stands for in `controller`.
Inputs inputs_of(const Point& point, const Controller& controller);
