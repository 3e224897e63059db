// rule_writer's description and command line: nothing but --help and
// --version, since the dialogue asks for everything else.
#pragma once

#include "console/command_line.h"
#include "console/description.h"

#include <string>
#include <vector>

const Program_Description& writer_description();

struct Writer_Command {
    Arguments_Read arguments;
};

Writer_Command read_writer_command(const std::vector<std::string>& arguments);
