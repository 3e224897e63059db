// Reading rule_writer's command line, which takes no option of its own.
#include "dialogue/command_line.h"

Writer_Command read_writer_command(const std::vector<std::string>& arguments) {
    return {read_arguments(arguments, Command_Grammar{writer_description(), {}})};
}
