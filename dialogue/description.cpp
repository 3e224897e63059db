// rule_writer as its usage line and --help describe it.
#include "dialogue/command_line.h"

const Program_Description& writer_description() {
    static const Program_Description description{
        "rule_writer", "go on", Takes_Files::no,
        R"(Writes the rule base of a fuzzy-logic ice-hockey positioning controller from
a dialogue on standard input and output. In each pass you name a rule file
and pick a Puck_Position, a Possession and a Desired_Position from numbered
menus, may set the number of the first rule, and rule_writer appends twelve
numbered rules to the file, one for every Game_Score and Game_Time. Passes
repeat until you answer "n" to "Do you want to keep going?".
)",
        R"(Exit status: 0 when every pass's rules reached their file; 1 when a file
could not be opened or written, input failed or ended inside a pass, or
standard output could not be written (each told on standard error); 2 for
a wrong command line, or when memory ran out.
)",
        // A reader of the dialogue that goes away makes a write fail and be
        // told instead of ending the run: the passes still to come reach
        // their files.
        Reader_Gone::is_a_failed_write};
    return description;
}
