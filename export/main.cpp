// rule_export: writes a rule base made by rule_writer as a fuzzy engine in
// FLL, FCL or FIS.
#include "console/program.h"
#include "export/rule_export.h"

#include <unistd.h>

int main(int argc, char** argv) {
    return run_program({"rule_export", "export", false}, argc, argv,
                       [](const auto& arguments, std::istream&, std::ostream& out,
                          const Messages& messages) {
                           return run_rule_export(arguments, STDIN_FILENO, out, messages);
                       });
}
