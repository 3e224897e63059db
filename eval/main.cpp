// rule_eval: the controller a rule base makes, answering at given points.
#include "eval/rule_eval.h"

int main(int argc, char** argv) {
    return run_program(rule_eval, argc, argv);
}
