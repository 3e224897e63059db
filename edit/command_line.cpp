// Reading rule_edit's options: --set and --drop as often as wanted, the
// others once, in the forms "--start 5" and "--start=5".
#include "edit/command_line.h"

#include "rules/options.h"

#include <charconv>
#include <limits>

namespace {

Complaint take_set(std::vector<Edit>& edits, const std::string& value) {
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) {
        return "expected PATTERN=TERM";
    }
    Edit edit{{}, Term{}};
    Complaint complaint =
        read_pattern(std::string_view(value).substr(0, equals), edit.pattern);
    if (complaint.empty()) {
        complaint = read_term(conclusion, std::string_view(value).substr(equals + 1),
                              *edit.conclusion);
    }
    if (complaint.empty()) {
        edits.push_back(edit);
    }
    return complaint;
}

Complaint take_drop(std::vector<Edit>& edits, const std::string& value) {
    Edit edit{{}, std::nullopt};
    Complaint complaint = read_pattern(value, edit.pattern);
    if (complaint.empty()) {
        edits.push_back(edit);
    }
    return complaint;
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
        {},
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
