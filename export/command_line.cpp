// Reading rule_export's options, each given at most once (--range once a
// variable), in the forms "--format fis" and "--format=fis"; then whether
// the chosen format can hold what they ask.
#include "export/command_line.h"

#include "engine/options.h"
#include "export/c_header.h"
#include "rules/options.h"

namespace {

/// The formats whose writer holds what `holds` picks, as a sentence lists
/// them ("fll or c").
std::string formats_holding(bool Engine_Writer::*holds) {
    std::vector<std::string_view> names;
    for (const Engine_Format& format : engine_formats) {
        if (format.write.*holds) {
            names.push_back(format.name);
        }
    }
    return listed(names, " or ");
}

/// What the chosen format cannot hold of the options given, or nothing.
std::optional<Failure> unheld_option(const Export_Command& command) {
    const Engine_Format& format = command.chosen_format();
    const struct {
        bool given;
        const char* option;
        bool Engine_Writer::*holds;
    } asked[] = {
        {command.controller.clamp, "--clamp", &Engine_Writer::holds_clamp},
        {command.controller.default_value.has_value(), "--default",
         &Engine_Writer::holds_default},
        {command.named, "--name", &Engine_Writer::holds_name},
    };
    for (const auto& option : asked) {
        if (option.given && !(format.write.*option.holds)) {
            return Failure{"cannot export", std::string(format.name),
                           option.option + (" needs " + formats_holding(option.holds))};
        }
    }
    return std::nullopt;
}

} // namespace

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
    const auto take_name = [&](const std::string& name) -> Complaint {
        if (command.named) {
            return "a name is given already";
        }
        command.named = true;
        command.name = name;
        return why_not_a_c_name(name);
    };
    Controller_Options& controller = command.controller;
    const Command_Grammar grammar{
        export_description(),
        {{"--clamp", &controller.clamp}},
        {{"--format", take_format},
         {"--range",
          [&](const std::string& range) {
              return take_range(controller.spans, range);
          }},
         {"--keep",
          [&](const std::string& keep) { return take_keep(controller.keep, keep); }},
         {"--default",
          [&](const std::string& value) {
              return take_default(controller.default_value, value);
          }},
         {"--name", take_name},
         {"-o",
          [&](const std::string& name) { return take_output(command.output, name); }}}};
    command.arguments = read_arguments(arguments, grammar);
    if (!command.arguments.error && !command.arguments.only_prints()) {
        command.arguments.error = unheld_option(command);
    }
    return command;
}
