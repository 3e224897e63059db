// Reading rule_check's one option besides the shared ones.
#include "check/command_line.h"

Check_Command read_check_command(const std::vector<std::string>& arguments) {
    Check_Command command;
    const Command_Grammar grammar{
        check_description(), {{"--missing", &command.missing_only}}, {}};
    command.arguments = read_arguments(arguments, grammar);
    return command;
}
