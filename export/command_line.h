// rule_export's description and command line: the rule files, the format,
// the controller's options, and the output file.
#pragma once

#include "console/command_line.h"
#include "console/description.h"
#include "engine/controller.h"
#include "export/engine_formats.h"

#include <optional>
#include <string>
#include <vector>

const Program_Description& export_description();

struct Export_Command {
    Arguments_Read arguments;
    /// Nothing where -o's extension or the default chooses.
    const Engine_Format* format = nullptr;
    Controller_Options controller;
    /// The C header's function.
    std::string name = "desired_position";
    bool named = false;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;

    const Engine_Format& chosen_format() const {
        return ::chosen_format(engine_formats, format, output);
    }
};

Export_Command read_export_command(const std::vector<std::string>& arguments);
