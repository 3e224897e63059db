// Reading rule_eval's own options, each given at most once but --at, and
// what only the whole line tells.
#include "eval/command_line.h"

#include "console/system_io.h"

#include <algorithm>

// Turns rule_eval's arguments into an Eval_Command and judges what no single option can.
// read_eval_command hands the grammar references into the command it fills, and the option
// callbacks store points through take_point and the file's name through take_points_file.
// missing_or_doubled is the check that also sees the rule files.
Complaint take_point(std::vector<Point>& points, const std::string& text) {
    Point point{};
    Complaint complaint = read_point(text, point);
    if (complaint.empty()) {
        // The text read goes when the command line is read.
        for (Point_Value& value : point) {
            value.written = {};
        }
        points.push_back(point);
    }
    return complaint;
}

Complaint take_points_file(std::optional<std::string>& points,
                           const std::string& name) {
    points = name;
    return {};
}

std::optional<Failure> missing_or_doubled(const Eval_Command& command,
                                          const std::vector<std::string>& files) {
    // Both sides point at rows of answer_formats, so the score form is caught whether --score or
    // -o's ending chose it. This goes before the general test below, so that a score with no
    // points at all is told as a missing play.
    if (&command.chosen_form() == format_named(answer_formats, "score") &&
        (!command.points || !command.at.empty())) {
        return Failure{"cannot score", std::nullopt,
                       command.points
                           ? "--at gives no position taken; score a --points file"
                           : "no play given (--points FILE)"};
    }
    if (command.at.empty() && !command.points) {
        return Failure{"cannot evaluate", std::nullopt,
                       "no point given (--at or --points)"};
    }
    if (command.points && spells_standard_input(*command.points) &&
        std::any_of(files.begin(), files.end(), spells_standard_input)) {
        return Failure{"bad --points", *command.points,
                       std::string(standard_input_doubled)};
    }
    return output_ending_fault(answer_formats, command.form, command.output);
}

Eval_Command read_eval_command(const std::vector<std::string>& arguments) {
    Eval_Command command;
    command.arguments = read_arguments(arguments, eval_grammar(command));
    return command;
}
