// rule_view: shows the controller a rule base made by rule_writer makes, as
// an HTML page or as CSV.
#include "console/program.h"
#include "view/rule_view.h"

#include <unistd.h>

int main(int argc, char** argv) {
    return run_program({"rule_view", "view", false}, argc, argv,
                       [](const auto& arguments, std::istream&, std::ostream& out,
                          const Messages& messages) {
                           return run_rule_view(arguments, STDIN_FILENO, out, messages);
                       });
}
