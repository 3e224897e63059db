// Reading rule_view's options, each given at most once (--range once a
// variable), as rule_export reads the ones they share.
#include "view/command_line.h"

View_Command read_view_command(const std::vector<std::string>& arguments) {
    View_Command command;
    const Command_Grammar grammar{
        "rule_view",
        {{"--csv", &command.csv}},
        {{"--range", [&](const std::string& range) { return take_range(command.spans, range); }},
         {"--keep", [&](const std::string& keep) { return take_keep(command.keep, keep); }},
         {"-o", [&](const std::string& name) { return take_output(command.output, name); }}},
        "view"};
    command.arguments = read_arguments(arguments, grammar);
    return command;
}
