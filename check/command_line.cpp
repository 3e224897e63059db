// Reading rule_check's command line by its rows.
#include "check/command_line.h"

Check_Command read_check_command(const std::vector<std::string>& arguments) {
    Check_Command command;
    command.arguments = read_arguments(arguments, check_grammar(command));
    return command;
}
