// rule_check's description and command line: the rule files, and whether
// only the missing situations are wanted.
#pragma once

#include "console/command_line.h"
#include "console/description.h"

#include <string>
#include <vector>

const Program_Description& check_description();

struct Check_Command {
    Arguments_Read arguments;
    bool missing_only = false;
};

/// Its options, each bound to where in `command` its value goes.
Command_Grammar check_grammar(Check_Command& command);

Check_Command read_check_command(const std::vector<std::string>& arguments);
