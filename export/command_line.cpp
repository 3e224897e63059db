// Reading rule_export's options, each given at most once (--range once a
// variable), in the forms "--format fis" and "--format=fis".
#include "export/command_line.h"

#include "engine/options.h"
#include "rules/options.h"

Export_Command read_export_command(const std::vector<std::string>& arguments) {
    Export_Command command;
    const auto take_format = [&](const std::string& name) -> Complaint {
        if (command.format != nullptr) {
            return "a format is chosen already";
        }
        command.format = format_named(engine_formats, name);
        return command.format != nullptr
                   ? ""
                   : "the formats are " + format_names(engine_formats, ", ", " and ");
    };
    Controller_Options& controller = command.controller;
    const Command_Grammar grammar{
        export_description(),
        {},
        {{"--format", take_format},
         {"--range", [&](const std::string& range) { return take_range(controller.spans, range); }},
         {"--keep", [&](const std::string& keep) { return take_keep(controller.keep, keep); }},
         {"-o", [&](const std::string& name) { return take_output(command.output, name); }}}};
    command.arguments = read_arguments(arguments, grammar);
    return command;
}
