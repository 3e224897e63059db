// Points are lines of values: four, or five with the position taken.
#include "eval/points.h"

// Reads written points and turns them into numbers in two steps. read_point checks each field
// against its variable, and inputs_of later gives terms their values from a controller, so points
// can be read before a controller exists. is_header tells a line of names from a line of values.
Complaint read_point(std::string_view text, Point& point, std::string_view* fifth) {
    const Value_Fields fields = fields_of(text);
    const bool five = fifth != nullptr && fields.count == variable_count;
    if (fields.count != premises.size() && !five) {
        return "expected four values, Puck_Position,Possession,Game_Score,Game_Time; "
               "found " +
               std::to_string(fields.count);
    }
    // Set before the values are read, so it is written even when one of them is then refused.
    if (fifth != nullptr) {
        *fifth = five ? fields.text.back() : std::string_view();
    }
    for (std::size_t place = 0; place < premises.size(); ++place) {
        Complaint complaint =
            read_value(premises.at(place), fields.text.at(place), point.at(place));
        // The first bad value ends the reading, leaving `point` partly filled; it is usable only
        // when the complaint is empty.
        if (!complaint.empty()) {
            return complaint;
        }
    }
    return {};
}

bool is_header(std::string_view line) {
    const Value_Fields fields = fields_of(line);
    return names_the_variables(fields, premises.size()) ||
           names_the_variables(fields, variable_count);
}

Inputs inputs_of(const Point& point, const Controller& controller) {
    Inputs inputs{};
    for (std::size_t place = 0; place < premises.size(); ++place) {
        inputs.at(place) =
            value_of(point.at(place), premises.at(place), controller.terms);
    }
    return inputs;
}
