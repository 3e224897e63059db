// rule_check's command line: the rule files, and whether only the missing
// situations are wanted.
#pragma once

#include "console/command_line.h"

#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view check_usage = "usage: rule_check [--missing] FILE...\n"
                                         "       rule_check --help | --version\n";

struct Check_Command {
    Arguments_Read arguments;
    bool missing_only = false;
};

Check_Command read_check_command(const std::vector<std::string>& arguments);
