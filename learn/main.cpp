// rule_learn: a rule base learned from recorded play.
#include "learn/rule_learn.h"

int main(int argc, char** argv) {
    return run_program(rule_learn, argc, argv);
}
