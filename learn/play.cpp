// A row is a line of values, the position taken last.
#include "learn/play.h"

#include "engine/value_line.h"

// Turns a line of CSV into the numbers the learner takes, or gives the first complaint, and tells
// a header line from a row of values.
Complaint read_play_row(std::string_view line, const Membership_Functions& terms,
                        Play_Row& row) {
    const Value_Fields fields = fields_of(line);
    if (fields.count != variable_count) {
        return "expected five values, Puck_Position,Possession,Game_Score,Game_Time,"
               "Desired_Position; found " +
               std::to_string(fields.count);
    }
    for (std::size_t index = 0; index < variable_count; ++index) {
        const auto variable = static_cast<Variable>(index);
        Point_Value value;
        Complaint complaint = read_value(variable, fields.text.at(index), value);
        if (!complaint.empty()) {
            return complaint;
        }
        // Values are stored as they are read, so after a complaint `row` is partly overwritten and
        // must not be used.
        row.at(index) = value_of(value, variable, terms);
    }
    return {};
}

bool is_play_header(std::string_view line) {
    return names_the_variables(fields_of(line), variable_count);
}
