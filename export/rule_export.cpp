// The exporter's reading of the rule files, its warnings, and where the
// engine goes.
#include "export/rule_export.h"

#include "console/listing.h"
#include "console/output_file.h"
#include "export/command_line.h"
#include "rules/report.h"
#include "rules/rule_files.h"
#include "rules/situation.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Carries a run from its arguments to its exit status. export_rule_base reads the options and the
// rules, makes a controller of them, has the chosen format's writer turn it into one text, and
// then writes that text out. Reading can end the run early with a status of its own, before
// anything is exported. The warnings come last, and only after a sound write.
std::string listed_terms(const std::vector<Given_Conclusion>& conclusions) {
    std::vector<std::string_view> names(conclusions.size());
    std::transform(conclusions.begin(), conclusions.end(), names.begin(),
                   [](const Given_Conclusion& given) {
                       return term_text(conclusion, given.term);
                   });
    return listed(names);
}

// Told only once the engine is written, since they say what it holds.
void warn_of_doubts(const Export_Command& command, const Rule_Base& base,
                    const Messages& messages) {
    // With --keep a choice between disagreeing rules has been made, so "exported as they stand"
    // would not be true.
    if (!command.controller.keep) {
        for (const Conflict& conflict : conflicts_of(base)) {
            messages.tell({"conflict in",
                           situation_terms(situation_at(conflict.situation)),
                           "rules give " + listed_terms(conflict.conclusions) +
                               "; exported as they stand"});
        }
    }
    if (base.rules_read() == 0) {
        messages.tell(
            {"no rules read", std::nullopt, "the engine has none and answers nothing"});
    }
}

/// An argument as a shell would take it back: quoted unless it is plain.
std::string shell_word(const std::string& argument) {
    // An empty argument is not plain: unquoted, it would vanish from the line.
    const bool plain =
        !argument.empty() &&
        std::all_of(argument.begin(), argument.end(), [](char byte) {
            // The cast matters because std::isalnum is undefined for a negative char, which bytes
            // beyond ASCII can be.
            return std::isalnum(static_cast<unsigned char>(byte)) != 0 ||
                   std::string_view("_./:=+-,@%").find(byte) != std::string_view::npos;
        });
    if (plain) {
        return argument;
    }
    std::string quoted = "'";
    for (const char byte : argument) {
        // A single quote cannot stand inside single quotes, so it closes them, adds an escaped
        // quote and opens them again: it's becomes 'it'\''s'.
        quoted.append(byte == '\'' ? "'\\''" : std::string(1, byte));
    }
    return quoted + "'";
}

std::string command_line_of(const std::vector<std::string>& arguments) {
    std::string line(export_description().name);
    for (const std::string& argument : arguments) {
        line.append(" ").append(shell_word(argument));
    }
    return line;
}

Exit_Status export_rule_base(const std::vector<std::string>& arguments,
                             const Console& console) {
    const Export_Command command = read_export_command(arguments);
    Read_Rule_Base read;
    // A value here is the status to end with; otherwise `read` has been filled and the run goes
    // on.
    if (const auto stop = read_rule_base(command.arguments, command.output,
                                         {"exported"}, console, read)) {
        return *stop;
    }
    const Controller controller = controller_of(read.base, command.controller);
    // Engine_Source holds a reference to the controller and only views of the two strings, so all
    // of them must live until the writer returns.
    const std::string command_line = command_line_of(arguments);
    const std::string engine = command.chosen_format().write.text(
        {controller, command.name, command_line, command.number});
    // The text is complete before the output is touched, so an exception from the writer leaves an
    // existing file as it was.
    const Exit_Status status =
        write_output(command.output, engine, console.out, console.messages);
    if (status == Exit_Status::sound) {
        warn_of_doubts(command, read.base, console.messages);
    }
    return status;
}

} // namespace

const Program rule_export{export_description, export_rule_base};
