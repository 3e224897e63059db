// rule_check: shows what a rule base written by rule_writer covers, where it
// contradicts itself, and what in it is malformed.
#include "check/rule_check.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return run_rule_check({argv + 1, argv + argc}, stdin, std::cout, std::cerr);
}
