// rule_check: shows what a rule base written by rule_writer covers, where it
// contradicts itself, and what in it is malformed.
#include "check/rule_check.h"

int main(int argc, char** argv) {
    return run_program(rule_check, argc, argv);
}
