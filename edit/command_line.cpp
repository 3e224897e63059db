// Reading rule_edit's options: --set and --drop as often as wanted, the
// others once, in the forms "--start 5" and "--start=5", and --dry-run.
#include "edit/command_line.h"

#include "rules/options.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

constexpr std::string_view blanks = " \t";

std::string_view trimmed(std::string_view text) {
    const std::size_t start = std::min(text.find_first_not_of(blanks), text.size());
    return text.substr(start, text.find_last_not_of(blanks) + 1 - start);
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
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) {
        return "expected PATTERN=TERM";
    }
    Complaint complaint =
        read_pattern(std::string_view(value).substr(0, equals), edit.pattern);
    if (complaint.empty()) {
        complaint =
            read_term(conclusion, trimmed(std::string_view(value).substr(equals + 1)),
                      *edit.conclusion);
    }
    return complaint;
}

Complaint take_set(std::vector<Edit>& edits, const std::string& value) {
    Edit edit{{}, Term{}};
    const Complaint complaint = read_set(value, edit);
    if (complaint.empty()) {
        edits.push_back(edit);
    }
    return with_quoting_hint(complaint,
                             std::string_view(value).substr(0, value.find('=')),
                             "--set '* * * *=TERM'");
}

Complaint read_drop(const std::string& value, Edit& edit) {
    if (value.find('=') != std::string::npos) {
        return "--drop takes no =TERM; --set PATTERN=TERM sets one";
    }
    return read_pattern(value, edit.pattern);
}

Complaint take_drop(std::vector<Edit>& edits, const std::string& value) {
    Edit edit{{}, std::nullopt};
    const Complaint complaint = read_drop(value, edit);
    if (complaint.empty()) {
        edits.push_back(edit);
    }
    return with_quoting_hint(complaint, value, "--drop '* * * *'");
}

Complaint take_start(std::optional<std::int32_t>& start, const std::string& value) {
    if (start) {
        return "a start number is given already";
    }
    std::int32_t number = 0;
    const char* const end = value.data() + value.size();
    const auto read = std::from_chars(value.data(), end, number);
    if (value.empty() || read.ec != std::errc() || read.ptr != end) {
        using limits = std::numeric_limits<std::int32_t>;
        return "a start number is a whole number from " +
               std::to_string(limits::min()) + " to " + std::to_string(limits::max());
    }
    start = number;
    return {};
}

} // namespace

Edit_Command read_edit_command(const std::vector<std::string>& arguments) {
    Edit_Command command;
    const Command_Grammar grammar{
        edit_description(),
        {{"--dry-run", &command.dry_run}},
        {{"--keep",
          [&](const std::string& keep) { return take_keep(command.keep, keep); }},
         {"--set",
          [&](const std::string& set) { return take_set(command.edits, set); }},
         {"--drop",
          [&](const std::string& drop) { return take_drop(command.edits, drop); }},
         {"--start",
          [&](const std::string& start) { return take_start(command.start, start); }},
         {"-o",
          [&](const std::string& name) { return take_output(command.output, name); }}}};
    command.arguments = read_arguments(arguments, grammar);
    return command;
}
