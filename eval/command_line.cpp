// Reading rule_eval's options, each given at most once but --range (once a
// variable) and --at, as rule_export and rule_view read the ones they share.
#include "eval/command_line.h"

#include "engine/options.h"
#include "rules/options.h"

#include <algorithm>

namespace {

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
    if (points) {
        return "a points file is named already";
    }
    points = name;
    return {};
}

/// What the options alone do not show: a run with nothing to evaluate, or
/// standard input asked to be two files at once.
std::optional<Failure> missing_or_doubled(const Eval_Command& command) {
    if (command.at.empty() && !command.points) {
        return Failure{"cannot evaluate", std::nullopt,
                       "no point given (--at or --points)"};
    }
    const std::vector<std::string>& files = command.arguments.files;
    if (command.points == "-" &&
        std::find(files.begin(), files.end(), "-") != files.end()) {
        return Failure{"bad --points", "-",
                       "standard input cannot hold the points and a rule file"};
    }
    return std::nullopt;
}

} // namespace

Eval_Command read_eval_command(const std::vector<std::string>& arguments) {
    Eval_Command command;
    Controller_Options& controller = command.controller;
    const Command_Grammar grammar{
        eval_description(),
        {{"--clamp", &controller.clamp}, {"--explain", &command.explain}},
        {{"--range",
          [&](const std::string& range) {
              return take_range(controller.spans, range);
          }},
         {"--keep",
          [&](const std::string& keep) { return take_keep(controller.keep, keep); }},
         {"--default",
          [&](const std::string& value) {
              return take_default(controller.default_value, value);
          }},
         {"--at",
          [&](const std::string& point) { return take_point(command.at, point); }},
         {"--points",
          [&](const std::string& name) {
              return take_points_file(command.points, name);
          }},
         {"-o",
          [&](const std::string& name) { return take_output(command.output, name); }}}};
    command.arguments = read_arguments(arguments, grammar);
    if (!command.arguments.only_prints() && !command.arguments.error) {
        command.arguments.error = missing_or_doubled(command);
    }
    return command;
}
