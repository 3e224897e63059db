// rule_view's command line: the rule files, the ranges, which conclusion a
// conflict keeps, CSV instead of the page, and the output file.
#pragma once

#include "console/command_line.h"
#include "engine/options.h"
#include "rules/options.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view view_usage =
    "usage: rule_view [--range VARIABLE=LOW:HIGH]... [--keep first|last] [--csv] "
    "[-o FILE] FILE...\n"
    "       rule_view --help | --version\n";

struct View_Command {
    Arguments_Read arguments;
    Peak_Spans spans;
    /// Nothing where a conflict is evaluated as it stands, aggregated.
    std::optional<Keep> keep;
    bool csv = false;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;
};

View_Command read_view_command(const std::vector<std::string>& arguments);
