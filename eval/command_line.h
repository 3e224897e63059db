// rule_eval's description and command line: the rule files, the
// controller's options, the points, the form of the answers and the output
// file.
#pragma once

#include "console/command_line.h"
#include "console/description.h"
#include "engine/controller.h"
#include "eval/answer_forms.h"
#include "eval/points.h"

#include <optional>
#include <string>
#include <vector>

const Program_Description& eval_description();

struct Eval_Command {
    Arguments_Read arguments;
    Controller_Options controller;
    /// Nothing where -o's ending or the default, the CSV, chooses.
    const Answer_Format* form = nullptr;
    /// The --at points, in the order given; they come before the file's.
    std::vector<Point> at;
    /// The points file; "-" is standard input.
    std::optional<std::string> points;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;

    const Answer_Format& chosen_form() const {
        return chosen_format(answer_formats, form, output);
    }
};

/// Its options, each bound to where in `command` its value goes.
Command_Grammar eval_grammar(Eval_Command& command);

/// --at P,S,C,T, added to `points`.
Complaint take_point(std::vector<Point>& points, const std::string& text);

/// --points FILE, once.
Complaint take_points_file(std::optional<std::string>& points, const std::string& name);

/// Why standard input cannot be the points file and a rule file at once.
constexpr std::string_view standard_input_doubled =
    "standard input cannot hold the points and a rule file";

/// What the options alone do not show: a run with nothing to evaluate,
/// standard input asked to be two files at once, or an ending of -o's that
/// another form has.
std::optional<Failure> missing_or_doubled(const Eval_Command& command,
                                          const std::vector<std::string>& files);

Eval_Command read_eval_command(const std::vector<std::string>& arguments);
