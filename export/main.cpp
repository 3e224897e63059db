// rule_export: writes a rule base made by rule_writer as a fuzzy engine in
// FLL, FCL or FIS.
#include "console/standard_streams.h"
#include "export/rule_export.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    reserve_standard_descriptors();
    std::ios::sync_with_stdio(false);
    // run_rule_export checks what it writes here with finish_output().
    Output_Buffer output(STDOUT_FILENO);
    std::ostream out(&output);
    return run_rule_export({argv + 1, argv + argc}, stdin, out, std::cerr);
}
