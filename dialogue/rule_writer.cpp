// What rule_writer does with its command line: the dialogue, or the help.
#include "dialogue/rule_writer.h"

#include "console/program.h"
#include "dialogue/command_line.h"
#include "dialogue/dialogue.h"

#include <string_view>

namespace {

constexpr std::string_view help = R"(
Writes the rule base of a fuzzy-logic ice-hockey positioning controller from
a dialogue on standard input and output. In each pass you name a rule file
and pick a Puck_Position, a Possession and a Desired_Position from numbered
menus, may set the number of the first rule, and rule_writer appends twelve
numbered rules to the file, one for every Game_Score and Game_Time. Passes
repeat until you answer "n" to "Do you want to keep going?".

Options:
  --help      print this help
  --version   print the version

Exit status: 0 when every pass's rules reached their file; 1 when a file
could not be opened or written, input failed or ended inside a pass, or
standard output could not be written (each told on standard error); 2 for
a wrong command line.
)";

} // namespace

Exit_Status run_rule_writer(const std::vector<std::string>& arguments, std::istream& in,
                            std::ostream& out, const Messages& messages) {
    const Writer_Command command = read_writer_command(arguments);
    // rule_writer tells every failure but a wrong command line with status 1.
    if (const auto settled = settled_by_command_line(command.arguments, writer_usage, help,
                                                     out, messages, Exit_Status::faulty)) {
        return *settled;
    }
    return run_dialogue(in, out, messages);
}
