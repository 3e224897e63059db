// The learner's reading of the play, a row at a time as it comes, so that
// memory stays flat; then the rules, or the account, written whole at the
// end, so that nothing is written on bad input.
#include "learn/rule_learn.h"

#include "console/output_file.h"
#include "console/shown_text.h"
#include "engine/value_line.h"
#include "learn/account.h"
#include "learn/command_line.h"
#include "learn/play.h"
#include "rules/rule_line.h"

#include <algorithm>

namespace {

/// The play files read that are regular files: their names as given, and
/// which files they are, in the same order.
struct Play_Read {
    std::vector<std::string> names;
    std::vector<File_Identity> identities;
};

/// Whether what is written would overwrite a play file read; then that is
/// told.
bool writes_onto_play(const Play_Read& read, const std::optional<std::string>& output,
                      const Console& console) {
    constexpr std::string_view being_read = "a play file being read";
    if (output && !is_standard_output(*output)) {
        if (!names_one_of(*output, read.identities)) {
            return false;
        }
        console.messages.tell(
            {"cannot write", *output, "it is " + std::string(being_read)});
        return true;
    }
    const std::optional<File_Identity> standard_output =
        regular_file_on(console.output);
    const auto onto =
        std::find(read.identities.begin(), read.identities.end(), standard_output);
    if (!standard_output || onto == read.identities.end()) {
        return false;
    }
    const std::string& name =
        read.names.at(static_cast<std::size_t>(onto - read.identities.begin()));
    console.messages.tell(
        standard_output_is_a_file_read(name, being_read, console.output));
    return true;
}

/// Whether every play file can be read, and what is written does not
/// overwrite one; each that fails is told.
bool play_can_be_read(const Learn_Command& command, const Console& console) {
    Play_Read read;
    bool readable = true;
    for (const std::string& name : command.arguments.files) {
        const Input_File file = open_input(name, console.input);
        if (file.error) {
            console.messages.tell(
                failure_on_file("cannot read", name, file.error.message()));
            readable = false;
        } else if (const auto identity = regular_file_on(file.descriptor)) {
            read.names.push_back(name);
            read.identities.push_back(*identity);
        }
    }
    return readable && !writes_onto_play(read, command.output, console);
}

class Play_Reading {
public:
    Play_Reading(const Learn_Command& command, Learner& learner, Play_Labels& labels,
                 const Console& console)
        : terms_(membership_functions(command.controller.spans)), learner_(learner),
          labels_(labels), console_(console) {}

    /// Reads one file's rows into the learner; nothing, or the status to stop
    /// with.
    std::optional<Exit_Status> read(const std::string& name);

private:
    Membership_Functions terms_;
    Learner& learner_;
    Play_Labels& labels_;
    const Console& console_;
};

std::optional<Exit_Status> Play_Reading::read(const std::string& name) {
    const Input_File file = open_input(name, console_.input);
    if (file.error) {
        console_.messages.tell(
            failure_on_file("cannot read", name, file.error.message()));
        return Exit_Status::failed;
    }
    labels_.push_back(file_label(name));
    Value_Lines lines(file.descriptor, is_play_header);
    std::string_view line;
    Rule_Place place{labels_.size() - 1, 0, 0};
    Play_Row row{};
    Complaint complaint;
    while (complaint.empty() && lines.next(line)) {
        place.line = lines.number();
        complaint = read_play_row(line, terms_, row);
        if (complaint.empty()) {
            (void)learner_.take(row, place);
        }
    }
    if (complaint.empty()) {
        complaint = lines.complaint();
    }
    if (!complaint.empty()) {
        console_.messages.tell({labels_.back() + ":" + std::to_string(lines.number()),
                                std::nullopt, complaint});
        return Exit_Status::faulty;
    }
    if (lines.error() != 0) {
        console_.messages.tell(failure_on_file(
            "cannot read", name, system_error_from(lines.error()).message()));
        return Exit_Status::failed;
    }
    return std::nullopt;
}

Exit_Status learn_rules(const std::vector<std::string>& arguments,
                        const Console& console) {
    const Learn_Command command = read_learn_command(arguments);
    if (const auto settled = settled_by_command_line(command.arguments, console)) {
        return *settled;
    }
    if (!play_can_be_read(command, console)) {
        return Exit_Status::failed;
    }
    Learner learner(membership_functions(command.controller.spans),
                    command.controller.clamp);
    Play_Labels labels;
    Play_Reading reading(command, learner, labels, console);
    for (const std::string& name : command.arguments.files) {
        if (const auto stop = reading.read(name)) {
            return *stop;
        }
    }
    const std::string text =
        command.explain ? disagreements(learner, labels)
                        : rule_lines(learner.learned(), command.start.value_or(0));
    const Exit_Status status =
        write_output(command.output, text, console.out, console.messages);
    if (status == Exit_Status::sound) {
        for (const std::string& line : summary(learner, labels)) {
            console.messages.tell({line, std::nullopt, ""});
        }
    }
    return status;
}

} // namespace

const Program rule_learn{learn_description, learn_rules};
