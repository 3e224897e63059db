// Points split at their commas, each field a number or a term; blanks and a
// CR LF line end around a field are passed over, as spreadsheets write them.
#include "eval/points.h"

#include "console/number_text.h"
#include "console/shown_text.h"

#include <array>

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

/// A line's fields, as many as a point has; `count` says how many the line
/// holds, more too.
struct Fields {
    std::array<std::string_view, premises.size()> text;
    std::size_t count = 0;
};

Fields fields_of(std::string_view line) {
    Fields fields;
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

Complaint read_value(Variable input, std::string_view field, Point_Value& value) {
    if (const std::optional<double> number = number_from_text(field)) {
        value = {std::nullopt, *number,
                 is_shortest_number_text(field) ? field : std::string_view()};
        return {};
    }
    if (const std::optional<Term> term = find_term(input, field)) {
        value = {*term, 0.0, {}};
        return {};
    }
    return in_quotes(field) + " is neither a number nor a " +
           std::string(variable_name(input)) + " term";
}

} // namespace

Complaint read_point(std::string_view text, Point& point) {
    const Fields fields = fields_of(text);
    if (fields.count != premises.size()) {
        return "expected four values, Puck_Position,Possession,Game_Score,Game_Time; "
               "found " +
               std::to_string(fields.count);
    }
    for (std::size_t place = 0; place < premises.size(); ++place) {
        Complaint complaint =
            read_value(premises.at(place), fields.text.at(place), point.at(place));
        if (!complaint.empty()) {
            return complaint;
        }
    }
    return {};
}

bool is_header(std::string_view line) {
    const Fields fields = fields_of(line);
    if (fields.count != premises.size()) {
        return false;
    }
    for (std::size_t place = 0; place < premises.size(); ++place) {
        if (fields.text.at(place) != variable_name(premises.at(place))) {
            return false;
        }
    }
    return true;
}

bool is_blank(std::string_view line) {
    return trimmed(line).empty();
}

Inputs inputs_of(const Point& point, const Controller& controller) {
    Inputs inputs{};
    for (std::size_t place = 0; place < premises.size(); ++place) {
        const Point_Value& value = point.at(place);
        inputs.at(place) =
            value.term ? controller.terms_of(premises.at(place)).at(*value.term).peak
                       : value.number;
    }
    return inputs;
}
