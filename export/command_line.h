// rule_export's command line: the rule files, the format, the ranges asked
// for and the output file.
#pragma once

#include "export/engine.h"
#include "export/engine_formats.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view export_usage =
    "usage: rule_export [--format fll|fcl|fis] [--range VARIABLE=LOW:HIGH]... "
    "[-o FILE] FILE...\n"
    "       rule_export --help | --version\n";

struct Export_Command {
    std::vector<std::string> files;
    std::optional<Engine_Format> format;
    /// Indexed by Variable; nothing where the default peaks stand.
    std::array<std::optional<Peak_Span>, variable_count> spans;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;
    bool help = false;
    bool version = false;

    /// --format, else -o's extension, else FLL.
    Engine_Format chosen_format() const;
};

/// Nothing when the command line is wrong; what is wrong, and the usage,
/// have been told on `err`.
std::optional<Export_Command>
read_command_line(const std::vector<std::string>& arguments, std::ostream& err);
