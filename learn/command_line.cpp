// Reading rule_learn's options: the rows in its description say where every
// value goes.
#include "learn/command_line.h"

Learn_Command read_learn_command(const std::vector<std::string>& arguments) {
    Learn_Command command;
    command.arguments = read_arguments(arguments, learn_grammar(command));
    return command;
}
