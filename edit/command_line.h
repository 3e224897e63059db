// rule_edit's command line: the rule files, which conclusion a situation
// keeps, the edits in their order, the first rule number and the output file.
#pragma once

#include "console/command_line.h"
#include "edit/edited_rules.h"
#include "rules/options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view edit_usage =
    "usage: rule_edit [--keep first|last] [--set PATTERN=TERM]... [--drop PATTERN]... "
    "[--start N] [-o FILE] FILE...\n"
    "       rule_edit --help | --version\n";

struct Edit_Command {
    Arguments_Read arguments;
    /// Nothing for the default, the last rule read.
    std::optional<Keep> keep;
    /// In command-line order.
    std::vector<Edit> edits;
    /// Nothing for the default, 0.
    std::optional<std::int32_t> start;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;
};

Edit_Command read_edit_command(const std::vector<std::string>& arguments);
