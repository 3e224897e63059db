// rule_writer's command line: nothing but --help and --version, since the
// dialogue asks for everything else.
#pragma once

#include "console/command_line.h"

#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view writer_usage = "usage: rule_writer [--help | --version]\n";

struct Writer_Command {
    Arguments_Read arguments;
};

Writer_Command read_writer_command(const std::vector<std::string>& arguments);
