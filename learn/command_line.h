// rule_learn's description and command line: the play files, the ranges,
// --clamp, the first rule number, the account and the output file.
#pragma once

#include "console/command_line.h"
#include "console/description.h"
#include "engine/controller.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

const Program_Description& learn_description();

struct Learn_Command {
    Arguments_Read arguments;
    /// Its ranges and --clamp; a learner has no rules to keep and answers
    /// nothing by default.
    Controller_Options controller;
    /// Nothing for the default, 0.
    std::optional<std::int32_t> start;
    /// An account of the disagreements instead of the rules.
    bool explain = false;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;
};

/// Its options, each bound to where in `command` its value goes.
Command_Grammar learn_grammar(Learn_Command& command);

Learn_Command read_learn_command(const std::vector<std::string>& arguments);
