// Reading rule_check's one option besides the shared ones.
#include "check/command_line.h"

Check_Command read_check_command(const std::vector<std::string>& arguments) {
    Check_Command command;
    const Command_Grammar grammar{
        "rule_check", {{"--missing", &command.missing_only}}, {}, "check"};
    command.arguments = read_arguments(arguments, grammar);
    return command;
}
