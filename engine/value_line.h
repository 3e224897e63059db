// A line of values in rule order, each a number or a term standing for its
// peak, as points files, --at and play files write them: split at commas,
// blanks and a CR LF line end around a field passed over, as spreadsheets
// write them. No I/O happens here.
#pragma once

#include "console/description.h"
#include "engine/membership.h"

#include <array>
#include <optional>
#include <string_view>

/// One value as written: a term stands for its peak, which --range moves,
/// so it is kept as the term until the membership functions are known.
struct Point_Value {
    std::optional<Term> term;
    double number = 0.0;
    /// The number as read, where it is already as number_text writes it, so
    /// that a writer copies it rather than writing it again; a view of the
    /// text read, good only while that text lives; empty otherwise.
    std::string_view written;
};

/// A line's fields, as many as there are variables; `count` says how many
/// the line holds, more too.
struct Value_Fields {
    std::array<std::string_view, variable_count> text;
    std::size_t count = 0;
};

Value_Fields fields_of(std::string_view line);

/// `field` as a value of `variable`; what is wrong with it, if anything.
Complaint read_value(Variable variable, std::string_view field, Point_Value& value);

/// The number `value` stands for: its term's peak in `terms`, or itself.
double value_of(const Point_Value& value, Variable variable,
                const Membership_Functions& terms);

/// Whether the fields name the variables in rule order, as a CSV header
/// does: the first `count`, and no other field.
bool names_the_variables(const Value_Fields& fields, std::size_t count);

/// Whether `line` holds nothing but blanks.
bool is_blank(std::string_view line);
