// rule_edit: rewrites a rule base as one rule for each situation, with the
// user's changes, so that it no longer contradicts or repeats itself.
#include "console/program.h"
#include "edit/rule_edit.h"

#include <unistd.h>

int main(int argc, char** argv) {
    return run_program({"rule_edit", "edit", false}, argc, argv,
                       [](const auto& arguments, std::istream&, std::ostream& out,
                          const Messages& messages) {
                           return run_rule_edit(arguments, STDIN_FILENO, out, messages);
                       });
}
