// rule_export's command line: the rule files, the format, the ranges asked
// for, which conclusion a conflict keeps, and the output file.
#pragma once

#include "console/command_line.h"
#include "engine/options.h"
#include "export/engine_formats.h"
#include "rules/options.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view export_usage =
    "usage: rule_export [--format fll|fcl|fis] [--range VARIABLE=LOW:HIGH]... "
    "[--keep first|last] [-o FILE] FILE...\n"
    "       rule_export --help | --version\n";

struct Export_Command {
    Arguments_Read arguments;
    std::optional<Engine_Format> format;
    Peak_Spans spans;
    /// Nothing where a conflict is exported as it stands.
    std::optional<Keep> keep;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;

    /// --format, else -o's extension, else FLL.
    Engine_Format chosen_format() const;
};

Export_Command read_export_command(const std::vector<std::string>& arguments);
