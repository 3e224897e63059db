// rule_writer: writes the rule base of a fuzzy-logic ice-hockey positioning
// controller, twelve rules a pass, from a console dialogue.
#include "console/program.h"
#include "dialogue/rule_writer.h"

int main(int argc, char** argv) {
    // A reader of the dialogue that goes away makes a write fail and be told
    // instead of ending the run: the passes still to come reach their files.
    return run_program({"rule_writer", "go on", true}, argc, argv, run_rule_writer);
}
