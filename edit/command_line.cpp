// Reading rule_edit's own options, --set and --drop, as often as wanted;
// the rows in its description say where every value goes.
#include "edit/command_line.h"

#include <algorithm>

namespace {

// Turns the values of --set and --drop into edits. Each taker builds one edit locally, has it
// filled from the text and appends it only when no complaint came back, so a refused value leaves
// the list as it was. An edit that holds a conclusion sets a term; one without drops.
std::string_view trimmed(std::string_view text) {
    // Text of blanks alone finds no start, and substr would throw on that position, so it is
    // capped at the size. For two blanks the start is 2 and the length 0 - 2 wraps to a huge
    // count, which substr cuts to nothing.
    const std::size_t start =
        std::min(text.find_first_not_of(pattern_blanks), text.size());
    return text.substr(start, text.find_last_not_of(pattern_blanks) + 1 - start);
}

// An unquoted * reaches the program as file names, which no message about
// words or terms would explain.
Complaint with_quoting_hint(Complaint complaint, std::string_view pattern,
                            std::string_view example) {
    if (!complaint.empty() && looks_expanded(pattern)) {
        complaint += " (quote the pattern: " + std::string(example) + ")";
    }
    return complaint;
}

Complaint read_set(const std::string& value, Edit& edit) {
    // The first equals sign splits the value, so a later one stays in the term.
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) {
        return "expected PATTERN=TERM";
    }
    Complaint complaint =
        read_pattern(std::string_view(value).substr(0, equals), edit.pattern);
    if (complaint.empty()) {
        // Read only once the pattern is good, so its complaint comes first. The caller must have
        // put a term into `edit.conclusion`, because it is dereferenced here.
        complaint =
            read_term(conclusion, trimmed(std::string_view(value).substr(equals + 1)),
                      *edit.conclusion);
    }
    return complaint;
}

Complaint read_drop(const std::string& value, Edit& edit) {
    if (value.find('=') != std::string::npos) {
        return "--drop takes no =TERM; --set PATTERN=TERM sets one";
    }
    return read_pattern(value, edit.pattern);
}

} // namespace

Complaint take_set(std::vector<Edit>& edits, const std::string& value) {
    Edit edit{{}, Term{}};
    const Complaint complaint = read_set(value, edit);
    if (complaint.empty()) {
        edits.push_back(edit);
    }
    // Without an equals sign, find gives npos and the whole value is checked as the pattern.
    return with_quoting_hint(complaint,
                             std::string_view(value).substr(0, value.find('=')),
                             "--set '* * * *=TERM'");
}

Complaint take_drop(std::vector<Edit>& edits, const std::string& value) {
    Edit edit{{}, std::nullopt};
    const Complaint complaint = read_drop(value, edit);
    if (complaint.empty()) {
        edits.push_back(edit);
    }
    return with_quoting_hint(complaint, value, "--drop '* * * *'");
}

Edit_Command read_edit_command(const std::vector<std::string>& arguments) {
    Edit_Command command;
    command.arguments = read_arguments(arguments, edit_grammar(command));
    return command;
}
