// rule_edit: rewrites a rule base as one rule for each situation, with the
// user's changes, so that it no longer contradicts or repeats itself.
#include "edit/rule_edit.h"

int main(int argc, char** argv) {
    return run_program(rule_edit, argc, argv);
}
