// Reading rule_view's options, each given at most once (--range once a
// variable), as rule_export reads the ones they share.
#include "view/command_line.h"

#include "engine/options.h"
#include "rules/options.h"

View_Command read_view_command(const std::vector<std::string>& arguments) {
    View_Command command;
    Controller_Options& controller = command.controller;
    const Command_Grammar grammar{
        view_description(),
        {{"--csv", &command.csv}},
        {{"--range", [&](const std::string& range) { return take_range(controller.spans, range); }},
         {"--keep", [&](const std::string& keep) { return take_keep(controller.keep, keep); }},
         {"-o", [&](const std::string& name) { return take_output(command.output, name); }}}};
    command.arguments = read_arguments(arguments, grammar);
    return command;
}
