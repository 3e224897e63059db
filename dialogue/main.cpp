// rule_writer: writes the rule base of a fuzzy-logic ice-hockey positioning
// controller, twelve rules a pass, from a console dialogue.
#include "dialogue/dialogue.h"

#include <iostream>

int main() {
    // Unsynchronised streams read standard input in large blocks and write a
    // prompt only when the dialogue flushes it.
    std::ios::sync_with_stdio(false);
    return run_dialogue(std::cin, std::cout, std::cerr);
}
