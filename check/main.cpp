// rule_check: shows what a rule base written by rule_writer covers, where it
// contradicts itself, and what in it is malformed.
#include "check/rule_check.h"
#include "console/standard_streams.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    reserve_standard_descriptors();
    std::ios::sync_with_stdio(false);
    Output_Buffer output(STDOUT_FILENO);
    std::ostream out(&output);
    return run_rule_check({argv + 1, argv + argc}, stdin, out, std::cerr);
}
