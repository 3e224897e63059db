// Fields split in place, views of the line: reading a line takes no memory.
#include "engine/value_line.h"

#include "console/number_text.h"
#include "console/shown_text.h"

namespace {

bool is_blank_character(char character) {
    return character == ' ' || character == '\t' || character == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank_character(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank_character(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

Value_Fields fields_of(std::string_view line) {
    Value_Fields fields;
    for (std::size_t start = 0;; ++fields.count) {
        const std::size_t comma = line.find(',', start);
        if (fields.count < fields.text.size()) {
            fields.text.at(fields.count) = trimmed(line.substr(start, comma - start));
        }
        if (comma == std::string_view::npos) {
            ++fields.count;
            return fields;
        }
        start = comma + 1;
    }
}

Complaint read_value(Variable variable, std::string_view field, Point_Value& value) {
    if (const std::optional<double> number = number_from_text(field)) {
        value = {std::nullopt, *number,
                 is_shortest_number_text(field) ? field : std::string_view()};
        return {};
    }
    if (const std::optional<Term> term = find_term(variable, field)) {
        value = {*term, 0.0, {}};
        return {};
    }
    return in_quotes(field) + " is neither a number nor a " +
           std::string(variable_name(variable)) + " term";
}

double value_of(const Point_Value& value, Variable variable,
                const Membership_Functions& terms) {
    return value.term
               ? terms.at(static_cast<std::size_t>(variable)).at(*value.term).peak
               : value.number;
}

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
    return trimmed(line).empty();
}
