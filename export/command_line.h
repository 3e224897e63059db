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
    std::string name{default_c_name};
    bool named = false;
    /// The C header's numbers.
    C_Number number = C_Number::double_number;
    bool numbered = false;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;

    const Engine_Format& chosen_format() const {
        return ::chosen_format(engine_formats, format, output);
    }
};

/// Its options, each bound to where in `command` its value goes.
Command_Grammar export_grammar(Export_Command& command);

/// --name NAME, once: the C header's function.
Complaint take_name(Export_Command& command, const std::string& name);

/// --number double|float, once: the C header's numbers.
Complaint take_number(Export_Command& command, const std::string& number);

/// The formats whose writer holds what `holds` picks, as a sentence lists
/// them, with `last_joint` before the last ("fll or c").
std::string formats_holding(bool Engine_Writer::*holds, std::string_view last_joint);

/// What -o's ending does not fit, or what the chosen format cannot hold of
/// the options given, if anything.
std::optional<Failure> unheld_option(const Export_Command& command);

Export_Command read_export_command(const std::vector<std::string>& arguments);
