// rule_writer: writes the rule base of a fuzzy-logic ice-hockey positioning
// controller, twelve rules a pass, from a console dialogue.
#include "console/standard_streams.h"
#include "dialogue/rule_writer.h"

#include <iostream>

int main(int argc, char** argv) {
    reserve_standard_descriptors();
    // Its own buffers, so that a failed read or write is told with the
    // system's reason, and prompts go out just before the program waits.
    Output_Buffer output(1);
    std::ostream out(&output);
    Input_Buffer input(0, &out);
    std::istream in(&input);
    return run_rule_writer({argv + 1, argv + argc}, in, out, std::cerr);
}
