// rule_check: shows what a rule base written by rule_writer covers, where it
// contradicts itself, and what in it is malformed.
#include "check/rule_check.h"
#include "console/program.h"

#include <unistd.h>

int main(int argc, char** argv) {
    return run_program({"rule_check", "check", false}, argc, argv,
                       [](const auto& arguments, std::istream&, std::ostream& out,
                          const Messages& messages) {
                           return run_rule_check(arguments, STDIN_FILENO, out, messages);
                       });
}
