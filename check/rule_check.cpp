// The checker's reading of the files, what it tells the user, and its exit
// status.
#include "check/rule_check.h"

#include "check/command_line.h"
#include "check/report.h"
#include "console/program.h"
#include "rules/rule_files.h"
#include "rules/rule_numbers.h"
#include "rules/rule_vocabulary.h"

#include <ostream>
#include <string_view>

namespace {

// The README and the manual page speak of 7 x 3 x 3 x 4 = 252 situations.
static_assert(situation_count == 252);

constexpr std::string_view help_start =
    R"(
Reads rule files written by rule_writer ("-" is standard input) and reports
on the rule base they form together. A situation is one combination of
Puck_Position, Possession, Game_Score and Game_Time: )";

// The help goes on after the number of situations.
constexpr std::string_view help_rest = R"(.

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

Options:
  --missing   print instead each situation no rule covers, one a line, as
              its four terms separated by blanks
  --help      print this help
  --version   print the version
  --          take every argument after it as a file name

Exit status: 0 when the rule base has no malformed line and no conflict,
1 when it has either, 2 when a file cannot be read, standard output cannot
be written or the command line is wrong.
)";

/// How many situations there are, worked out: "7 x 3 x 3 x 4 = 252".
std::string situation_product() {
    std::string product;
    for (const Variable premise : premises) {
        product.append(product.empty() ? "" : " x ")
            .append(std::to_string(term_count(premise)));
    }
    return product.append(" = ").append(std::to_string(situation_count));
}

Exit_Status check_rule_base(const Check_Command& command, int standard_input,
                            std::ostream& out, const Messages& messages) {
    Rule_Base base;
    Rule_Numbers numbers;
    const Files_Read read =
        read_rule_files(command.arguments.files, standard_input, base, messages,
                        [&](const Rule&, const Rule_Place& place) { numbers.add(place); });
    if (!read.all_read) {
        return Exit_Status::failed;
    }
    if (command.missing_only) {
        print_missing_situations(out, base);
    } else {
        print_report(out, base, numbers);
    }
    const bool sound = base.malformed_lines() == 0 && base.conflicting_situations() == 0;
    return finish(out, messages, sound ? Exit_Status::sound : Exit_Status::faulty);
}

} // namespace

Exit_Status run_rule_check(const std::vector<std::string>& arguments, int standard_input,
                           std::ostream& out, const Messages& messages) {
    const Check_Command command = read_check_command(arguments);
    const std::string help =
        std::string(help_start).append(situation_product()).append(help_rest);
    if (const auto settled =
            settled_by_command_line(command.arguments, check_usage, help, out, messages)) {
        return *settled;
    }
    return check_rule_base(command, standard_input, out, messages);
}
