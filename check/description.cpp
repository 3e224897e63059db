// rule_check as its usage line and --help describe it.
#include "check/command_line.h"

#include "rules/rule_vocabulary.h"

namespace {

// The README and the manual page speak of 7 x 3 x 3 x 4 = 252 situations.
static_assert(situation_count == 252);

/// How many situations there are, worked out: "7 x 3 x 3 x 4 = 252".
std::string situation_product() {
    // The factors are only written out, never multiplied: the total comes from situation_count,
    // which the assertion above holds at 252.
    std::string product;
    for (const Variable premise : premises) {
        // While the text is still empty the separator is empty too, so the product grows as "7",
        // "7 x 3" and so on, with no sign before the first factor.
        product.append(product.empty() ? "" : " x ")
            .append(std::to_string(term_count(premise)));
    }
    return product.append(" = ").append(std::to_string(situation_count));
}

} // namespace

const Program_Description& check_description() {
    // Built on the first call and kept until the program ends, because Command_Grammar stores only
    // a reference to it. The raw strings are printed as they stand, line breaks included.
    static const Program_Description description{
        "rule_check", "check", Takes_Files::yes,
        R"(Reads rule files written by rule_writer ("-" is standard input) and reports
on the rule base they form together. A situation is one combination of
Puck_Position, Possession, Game_Score and Game_Time: )" +
            situation_product() + R"(.

The report gives:
  - a summary: rules read, files, situations covered, conflicting situations
    (one situation given different Desired_Positions), rules repeated word
    for word, rule numbers used more than once, and malformed lines;
  - a coverage grid with a row per Puck_Position and Possession and a column
    per Game_Score and Game_Time; a cell shows the Desired_Position the rules
    give, "." where no rule does and "!" where rules disagree;
  - each conflicting situation with the rules that speak to it, as
    FILE:LINE: RULE n -> TERM;
  - each rule number used more than once, with where.
Malformed lines are told on standard error as FILE:LINE: what is wrong, and
the check goes on with the next line.
)",
        R"(Exit status: 0 when the rule base has no malformed line and no conflict,
1 when it has either, 2 when a file cannot be read, standard output cannot
be written or the command line is wrong.
)"};
    return description;
}

Command_Grammar check_grammar(Check_Command& command) {
    // The row keeps a reference to command.missing_only, so `command` must outlive the grammar.
    // The empty second field makes --missing a flag, which takes no value.
    return {check_description(),
            {{"--missing", "",
              "print instead each situation no rule covers, one a line, as its four "
              "terms separated by blanks",
              sets(command.missing_only)}}};
}
