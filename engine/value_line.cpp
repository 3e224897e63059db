// Fields split in place, views of the line: reading a line takes no memory.
#include "engine/value_line.h"

#include "console/number_text.h"
#include "console/shown_text.h"

namespace {

/// The field without the blanks and the pair of double quotes around it.
std::string_view field_text(std::string_view field) {
    field = without_blanks(field);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    // Blanks inside the quotes go as well, so " 4 " in quotes reads as 4.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        field = without_blanks(field.substr(1, field.size() - 2));
    }
    return field;
}

} // namespace

// There is always one field more than there are commas: "1,2," has three, the last empty, and an
// empty line has one empty field.
Value_Fields fields_of(std::string_view line) {
    Value_Fields fields;
    for (std::size_t start = 0;; ++fields.count) {
        const std::size_t comma = line.find(',', start);
        // Fields beyond the array are counted but not kept, so a caller can tell that a line holds
        // too many.
        if (fields.count < fields.text.size()) {
            fields.text.at(fields.count) =
                field_text(line.substr(start, comma - start));
        }
        if (comma == std::string_view::npos) {
            ++fields.count;
            return fields;
        }
        start = comma + 1;
    }
}

// A number is tried first, then a term. `value` is left untouched when a complaint is returned.
Complaint read_value(Variable variable, std::string_view field, Point_Value& value) {
    const Number_Read number = read_number(field, Numbers_Taken::any);
    if (number.value) {
        value = {std::nullopt, *number.value,
                 is_shortest_number_text(field) ? field : std::string_view()};
        return {};
    }
    if (const std::optional<Term> term = find_term(variable, field)) {
        value = {*term, 0.0, {}};
        return {};
    }
    // Text that has the form of a number but was refused gets the number's own complaint, not the
    // one about unknown terms.
    if (number.written_as_number) {
        return number.complaint;
    }
    return in_quotes(field) + " is neither a number nor a " +
           std::string(variable_name(variable)) + " term" +
           other_premises_with(variable, field);
}

// `variable` must be the one the value was read for, as a term is only an index into that
// variable's triangles.
double value_of(const Point_Value& value, Variable variable,
                const Membership_Functions& terms) {
    return value.term
               ? terms.at(static_cast<std::size_t>(variable)).at(*value.term).peak
               : value.number;
}

// `count` must not exceed variable_count, the number of fields kept.
bool names_the_variables(const Value_Fields& fields, std::size_t count) {
    if (fields.count != count) {
        return false;
    }
    for (std::size_t place = 0; place < count; ++place) {
        if (fields.text.at(place) != variable_name(static_cast<Variable>(place))) {
            return false;
        }
    }
    return true;
}

bool is_blank(std::string_view line) {
    return without_blanks(line).empty();
}

bool Value_Lines::next(std::string_view& line) {
    for (;;) {
        const Line_Read read = lines_.next(line);
        if (read == Line_Read::end) {
            return false;
        }
        ++number_;
        if (read == Line_Read::too_long) {
            complaint_ = too_long_text();
            return false;
        }
        if (is_blank(line)) {
            continue;
        }
        const bool first = !past_blanks_;
        // Set whether or not the line proves to be a header, so a second header further down is
        // handed on as values.
        past_blanks_ = true;
        if (!first || !is_header_(line)) {
            return true;
        }
    }
}
