// rule_eval's description and command line: the rule files, the
// controller's options, the points, the form of the answers and the output
// file.
#pragma once

#include "console/command_line.h"
#include "console/description.h"
#include "engine/controller.h"
#include "eval/points.h"

#include <optional>
#include <string>
#include <vector>

const Program_Description& eval_description();

struct Eval_Command {
    Arguments_Read arguments;
    Controller_Options controller;
    /// An account for a person instead of the CSV.
    bool explain = false;
    /// The --at points, in the order given; they come before the file's.
    std::vector<Point> at;
    /// The points file; "-" is standard input.
    std::optional<std::string> points;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;
};

Eval_Command read_eval_command(const std::vector<std::string>& arguments);
