// The checker's reading of the files, what it tells the user, and its exit
// status.
#include "check/rule_check.h"

#include "check/command_line.h"
#include "check/report.h"
#include "rules/rule_files.h"

#include <ostream>

namespace {

Exit_Status check_rule_base(const std::vector<std::string>& arguments,
                            const Console& console) {
    const Check_Command command = read_check_command(arguments);
    Read_Rule_Base read;
    // A status returned here ends the run before any report is printed.
    if (const auto stop = read_rule_base(
            command.arguments, std::nullopt,
            {"checked", Malformed_Lines::are_told, Rule_Numbers_Counted::yes}, console,
            read)) {
        return *stop;
    }
    if (command.missing_only) {
        print_missing_situations(console.out, read.base);
    } else {
        print_report(console.out, read.base, read.numbers);
    }
    const Rule_Base& base = read.base;
    // Worked out whichever of the two outputs was printed, so --missing also ends as faulty for a
    // rule base with conflicts or malformed lines. Uncovered situations, repeated rules and reused
    // numbers don't change the status.
    const bool sound =
        base.malformed_lines() == 0 && base.conflicting_situations() == 0;
    return finish(console.out, console.messages,
                  sound ? Exit_Status::sound : Exit_Status::faulty);
}

} // namespace

const Program rule_check{check_description, check_rule_base};
