// Reading rule_export's own options, each given at most once, in the forms
// "--format fis" and "--format=fis"; then whether the chosen format can hold
// what the options ask.
#include "export/command_line.h"

#include "export/c_header_names.h"

// Reads the options into an Export_Command and compares them with what the chosen format's writer
// can hold. The grammar writes into the command's fields through take_name, take_number and the
// like, and unheld_option then judges the filled command. It turns to formats_holding to name the
// formats that would do.
std::string formats_holding(bool Engine_Writer::*holds, std::string_view last_joint) {
    std::vector<std::string_view> names;
    for (const Engine_Format& format : engine_formats) {
        if (format.write.*holds) {
            names.push_back(format.name);
        }
    }
    return listed(names, last_joint);
}

std::optional<Failure> unheld_option(const Export_Command& command) {
    if (std::optional<Failure> ending =
            output_ending_fault(engine_formats, command.format, command.output)) {
        return ending;
    }
    const Engine_Format& format = command.chosen_format();
    // Each row ties whether an option was given to the writer's flag that allows it; --name and
    // --number share one flag.
    const struct {
        bool given;
        const char* option;
        bool Engine_Writer::*holds;
    } asked[] = {
        {command.controller.clamp, "--clamp", &Engine_Writer::holds_clamp},
        {command.controller.default_value.has_value(), "--default",
         &Engine_Writer::holds_default},
        {command.named, "--name", &Engine_Writer::holds_name},
        {command.numbered, "--number", &Engine_Writer::holds_name},
    };
    for (const auto& option : asked) {
        // With --clamp and the format fis, holds_clamp is false, and the reason reads "--clamp
        // needs fll or c".
        if (option.given && !(format.write.*option.holds)) {
            return Failure{"cannot export", std::string(format.name),
                           option.option +
                               (" needs " + formats_holding(option.holds, " or "))};
        }
    }
    return std::nullopt;
}

Complaint take_name(Export_Command& command, const std::string& name) {
    // Kept apart from the name, which has a default and so cannot tell whether the option was
    // given.
    command.named = true;
    command.name = name;
    return why_not_a_c_name(name);
}

Complaint take_number(Export_Command& command, const std::string& number) {
    command.numbered = true;
    // "double" stores nothing, as the field starts out as double_number.
    if (number == "float") {
        command.number = C_Number::float_number;
    } else if (number != "double") {
        return "a header's numbers are double or float";
    }
    return {};
}

Export_Command read_export_command(const std::vector<std::string>& arguments) {
    Export_Command command;
    // The grammar refers to `command` while it is read, so `command` must outlive this call.
    command.arguments = read_arguments(arguments, export_grammar(command));
    return command;
}
