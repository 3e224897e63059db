// rule_export: writes a rule base made by rule_writer as a fuzzy engine in
// one of the formats of its table: FLL, FCL, FIS or a C header.
#include "export/rule_export.h"

int main(int argc, char** argv) {
    return run_program(rule_export, argc, argv);
}
