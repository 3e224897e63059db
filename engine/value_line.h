// A line of values in rule order, each a number or a term standing for its
// peak, as points files, --at and play files write them: split at commas,
// blanks, a CR LF line end and double quotes around a field passed over, as
// spreadsheets write them; and the lines of such a file, read whole.
#pragma once

#include "console/description.h"
#include "engine/membership.h"
#include "rules/line_reader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

/// `field` as a value of `variable`: a term of it, or a number (nan, inf and
/// -inf too); what is wrong with it, if anything, naming a premise that has
/// the term where another has it.
Complaint read_value(Variable variable, std::string_view field, Point_Value& value);

/// The number `value` stands for: its term's peak in `terms`, or itself.
double value_of(const Point_Value& value, Variable variable,
                const Membership_Functions& terms);

/// Whether the fields name the variables in rule order, as a CSV header
/// does: the first `count`, and no other field.
bool names_the_variables(const Value_Fields& fields, std::size_t count);

/// Whether `line` holds nothing but blanks.
bool is_blank(std::string_view line);

/// The lines of a file of values as spreadsheets write them: a UTF-8
/// byte-order mark before the first, CR LF line ends, blank lines, and a
/// header on the first line that is not blank are passed over. A line too
/// long to keep ends the reading, told as what is wrong with it, since what
/// is kept of it could read as another, shorter line.
class Value_Lines {
public:
    Value_Lines(int descriptor, std::function<bool(std::string_view line)> is_header)
        : lines_(descriptor), is_header_(std::move(is_header)) {}

    /// The next line that holds values; false at the end of the file, or
    /// where the reading stops: at a line too long (complaint()), or at a read
    /// that failed (error()).
    bool next(std::string_view& line);
    /// The number of the line last handed on or stopped at, from 1.
    std::uint64_t number() const { return number_; }
    /// What is wrong with the line the reading stopped at; "" for none.
    const std::string& complaint() const { return complaint_; }
    int error() const { return lines_.error(); }

    /// Calls `before` before each read, as Line_Reader does.
    void before_each_read(std::function<void()> before) {
        lines_.before_each_read(std::move(before));
    }

private:
    Line_Reader lines_;
    std::function<bool(std::string_view line)> is_header_;
    std::uint64_t number_ = 0;
    /// Whether a line that is not blank was read: only the first may be the
    /// header.
    bool past_blanks_ = false;
    std::string complaint_;
};
