// Reading rule_view's options, each given at most once (--range and --hold
// once a variable), as rule_export reads the ones they share; then whether
// the axes and holds fit together, which only the whole line tells.
#include "view/command_line.h"

#include "console/listing.h"
#include "console/number_text.h"
#include "console/shown_text.h"

#include <algorithm>

namespace {

std::optional<Variable> input_named(std::string_view name) {
    // An unknown name needs no test of its own: an empty optional differs from `conclusion`, so it
    // is returned as it is. The conclusion's own name is turned into nothing, since it is no
    // input.
    const std::optional<Variable> variable = variable_named(name);
    return variable != conclusion ? variable : std::nullopt;
}

/// "Puck_Position, Possession, Game_Score or Game_Time", leaving out `unless`.
std::string inputs_listed(const std::vector<Variable>& unless = {}) {
    std::vector<std::string_view> names;
    for (const Variable input : premises) {
        if (std::find(unless.begin(), unless.end(), input) == unless.end()) {
            names.push_back(variable_name(input));
        }
    }
    return listed(names, " or ");
}

std::string terms_listed(Variable input) {
    std::vector<std::string_view> names;
    for (const Term term : Terms_Of(input)) {
        names.push_back(term_text(input, term));
    }
    return listed(names, " or ");
}

} // namespace

// An empty complaint means the name was taken. A refused name leaves `axis` empty, whatever it
// held before.
Complaint take_axis(std::optional<Variable>& axis, const std::string& name) {
    axis = input_named(name);
    return axis ? "" : "the inputs are " + inputs_listed();
}

namespace {

// Terms are tried before numbers, so a text that could be read as both counts as the term. On
// success exactly one of `hold.term` and `hold.number` is set, which surface_axes relies on.
Complaint take_held_value(Hold& hold, std::string_view text) {
    hold.term = find_term(hold.input, text);
    if (hold.term) {
        return {};
    }
    Number_Read number = read_number(text, Numbers_Taken::finite);
    hold.number = number.value;
    // A text written as a number but refused as one keeps the number reader's own complaint, which
    // says more than the general one below.
    if (number.value || number.written_as_number) {
        return std::move(number.complaint);
    }
    return in_quotes(text) + " is neither a number nor a term of " +
           std::string(variable_name(hold.input)) + " (" + terms_listed(hold.input) +
           ")";
}

} // namespace

Complaint take_hold(std::vector<Hold>& holds, const std::string& text) {
    // The first equals sign divides the text, so any later one belongs to the value.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        return "expected VARIABLE=VALUE";
    }
    const std::optional<Variable> input =
        input_named(std::string_view(text).substr(0, equals));
    if (!input) {
        return "the inputs are " + inputs_listed();
    }
    // Keeps the whole argument, so that held_axis can quote it as it was given.
    Hold hold{*input, text, std::nullopt, std::nullopt};
    Complaint complaint =
        take_held_value(hold, std::string_view(text).substr(equals + 1));
    // Returning here leaves `holds` as it was, so a refused value never gets into the list.
    if (!complaint.empty()) {
        return complaint;
    }
    const auto held = std::find_if(holds.begin(), holds.end(), [&](const Hold& kept) {
        return kept.input == *input;
    });
    if (held == holds.end()) {
        holds.push_back(hold);
        return {};
    }
    // The same value again changes nothing; another is refused.
    const bool same = held->term == hold.term && held->number == hold.number;
    return same ? "" : std::string(variable_name(*input)) + " is held already";
}

namespace {

/// One axis against the other: the one given is blamed, the later one when
/// both are.
std::optional<Failure> crossed_axes(const View_Command& command, Variable across,
                                    Variable down) {
    if (across != down) {
        return std::nullopt;
    }
    const std::string name(variable_name(across));
    if (command.across && command.down) {
        return Failure{"bad --down", name, name + " runs across already"};
    }
    if (command.down) {
        return Failure{"bad --down", name,
                       name + " runs across unless --across names another input"};
    }
    return Failure{"bad --across", name,
                   name + " runs down unless --down names another input"};
}

// Reports the first offending hold in the order given. The inputs it suggests are those on neither
// axis.
std::optional<Failure> held_axis(const std::vector<Hold>& holds, Variable across,
                                 Variable down) {
    for (const Hold& hold : holds) {
        if (hold.input == across || hold.input == down) {
            return Failure{"bad --hold", hold.text,
                           std::string(variable_name(hold.input)) + " runs " +
                               (hold.input == across ? "across" : "down") + "; hold " +
                               inputs_listed({across, down})};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Failure> unfit_axes(const View_Command& command) {
    // The output's ending is checked first, then the axes against each other, then the holds. Only
    // the first fault found is reported, and held_axis can count on two different axes.
    if (std::optional<Failure> ending =
            output_ending_fault(view_formats, command.format, command.output)) {
        return ending;
    }
    // The same defaults that surface_axes starts from, so that a hold on an axis nobody named is
    // refused too.
    const Surface_Axes defaults;
    const Variable across = command.across.value_or(defaults.across);
    const Variable down = command.down.value_or(defaults.down);
    if (std::optional<Failure> crossed = crossed_axes(command, across, down)) {
        return crossed;
    }
    return held_axis(command.holds, across, down);
}

View_Command read_view_command(const std::vector<std::string>& arguments) {
    View_Command command;
    // The grammar writes option values straight into `command` while the arguments are read. The
    // outcome of the reading goes into `command.arguments`, which has to be looked at before the
    // rest is used.
    command.arguments = read_arguments(arguments, view_grammar(command));
    return command;
}

Surface_Axes surface_axes(const View_Command& command,
                          const Membership_Functions& terms) {
    // Starts from the defaults, so an axis not given, or an input without a hold, keeps its
    // default value.
    Surface_Axes axes;
    axes.across = command.across.value_or(axes.across);
    axes.down = command.down.value_or(axes.down);
    for (const Hold& hold : command.holds) {
        // A term becomes a number only here, where the membership functions are at hand: they are
        // looked up by input, then by term. Without a term the number must be set, as
        // take_held_value leaves it for every hold it accepts.
        axes.held.at(premise_place(hold.input)) =
            hold.term
                ? terms.at(static_cast<std::size_t>(hold.input)).at(*hold.term).peak
                : *hold.number;
    }
    return axes;
}
