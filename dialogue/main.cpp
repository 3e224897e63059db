// rule_writer: writes the rule base of a fuzzy-logic ice-hockey positioning
// controller, twelve rules a pass, from a console dialogue.
#include "console/standard_streams.h"
#include "dialogue/rule_writer.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    reserve_standard_descriptors();
    // A reader of the dialogue that goes away, or a file-size limit, makes a
    // write fail and be told instead of ending the run at once: the passes
    // still to come reach their files, and a batch cut short is taken back.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
    // Its own buffers, so that a failed read or write is told with the
    // system's reason, and prompts go out just before the program waits.
    Output_Buffer output(1);
    std::ostream out(&output);
    Input_Buffer input(0, &out);
    std::istream in(&input);
    return run_rule_writer({argv + 1, argv + argc}, in, out, std::cerr);
}
