// rule_export: writes a rule base made by rule_writer as a fuzzy engine in
// FLL, FCL or FIS.
#include "console/standard_streams.h"
#include "export/rule_export.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    reserve_standard_descriptors();
    std::ios::sync_with_stdio(false);
    Output_Buffer output(STDOUT_FILENO);
    std::ostream out(&output);
    const int status = run_rule_export({argv + 1, argv + argc}, stdin, out, std::cerr);
    if (const std::error_code error = finish_output(out)) {
        std::cerr << "rule_export: cannot write standard output: " + error.message() +
                         "\n";
        return 2;
    }
    return status;
}
