// rule_view: shows the controller a rule base made by rule_writer makes, as
// an HTML page or as CSV.
#include "view/rule_view.h"

int main(int argc, char** argv) {
    return run_program(rule_view, argc, argv);
}
