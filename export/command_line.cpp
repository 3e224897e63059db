// Reading rule_export's options, each given at most once (--range once a
// variable), in the forms "--format fis" and "--format=fis".
#include "export/command_line.h"

Engine_Format Export_Command::chosen_format() const {
    if (format) {
        return *format;
    }
    return output ? format_of_file(*output).value_or(Engine_Format::fll)
                  : Engine_Format::fll;
}

Export_Command read_export_command(const std::vector<std::string>& arguments) {
    Export_Command command;
    const auto take_format = [&](const std::string& name) -> Complaint {
        if (command.format) {
            return "a format is chosen already";
        }
        command.format = format_named(name);
        return command.format ? "" : "the formats are fll, fcl and fis";
    };
    const Command_Grammar grammar{
        "rule_export",
        {},
        {{"--format", take_format},
         {"--range", [&](const std::string& range) { return take_range(command.spans, range); }},
         {"--keep", [&](const std::string& keep) { return take_keep(command.keep, keep); }},
         {"-o", [&](const std::string& name) { return take_output(command.output, name); }}},
        "export"};
    command.arguments = read_arguments(arguments, grammar);
    return command;
}
