// rule_writer: writes the rule base of a fuzzy-logic ice-hockey positioning
// controller, twelve rules a pass, from a console dialogue.
#include "dialogue/rule_writer.h"

int main(int argc, char** argv) {
    return run_program(rule_writer, argc, argv);
}
