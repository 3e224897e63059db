// What rule_writer does with its command line: the dialogue, or the help.
#include "dialogue/rule_writer.h"

#include "dialogue/command_line.h"
#include "dialogue/dialogue.h"

namespace {

Exit_Status write_rules(const std::vector<std::string>& arguments,
                        const Console& console) {
    const Writer_Command command = read_writer_command(arguments);
    // rule_writer tells every failure but a wrong command line with status 1.
    if (const auto settled =
            settled_by_command_line(command.arguments, console, Exit_Status::faulty)) {
        return *settled;
    }
    return run_dialogue(console.in, console.out, console.messages);
}

} // namespace

const Program rule_writer{writer_description, write_rules};
