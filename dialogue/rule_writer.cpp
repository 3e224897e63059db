// The options rule_writer takes besides its dialogue.
#include "dialogue/rule_writer.h"

#include "console/standard_streams.h"
#include "console/version.h"
#include "dialogue/dialogue.h"

#include <algorithm>
#include <ostream>
#include <string_view>

namespace {

constexpr std::string_view usage = "usage: rule_writer [--help | --version]\n";

constexpr std::string_view help = R"(
Writes the rule base of a fuzzy-logic ice-hockey positioning controller from
a dialogue on standard input and output. In each pass you name a rule file
and pick a Puck_Position, a Possession and a Desired_Position from numbered
menus, may set the number of the first rule, and rule_writer appends twelve
numbered rules to the file, one for every Game_Score and Game_Time. Passes
repeat until you answer "n" to "Do you want to keep going?".

Options:
  --help      print this help
  --version   print the version

Exit status: 0 when every pass's rules reached their file; 1 when a file
could not be opened or written, input failed or ended inside a pass, or
standard output could not be written (each told on standard error); 2 for
a wrong command line.
)";

// What an option prints goes to standard output, which must take it.
int print(std::ostream& out, std::ostream& err, std::string_view text) {
    out << text;
    if (const std::error_code error = finish_output(out)) {
        tell_failure(out, err, "cannot write standard output", std::nullopt,
                     error.message());
        return 1;
    }
    return 0;
}

} // namespace

int run_rule_writer(const std::vector<std::string>& arguments, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    const auto unknown =
        std::find_if(arguments.begin(), arguments.end(), [](auto& word) {
            return word.rfind('-', 0) == 0 && word != "--help" && word != "--version";
        });
    if (unknown != arguments.end()) {
        tell_failure(out, err, "unknown option", *unknown,
                     "rule_writer knows --help and --version");
        err << usage;
        return 2;
    }
    // As with the other programs, --help and --version leave the rest unread.
    const auto asks = [&](std::string_view option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (asks("--help")) {
        return print(out, err, std::string(usage).append(help));
    }
    if (asks("--version")) {
        return print(out, err, "rule_writer " + std::string(suite_version()) + "\n");
    }
    if (!arguments.empty()) {
        tell_failure(out, err, "unexpected argument", arguments.front(),
                     "rule_writer asks for its file names");
        err << usage;
        return 2;
    }
    return run_dialogue(in, out, err);
}
