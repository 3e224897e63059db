// rule_view's description and command line: the rule files, the
// controller's options, the surfaces' axes and holds, the format and the
// output file.
#pragma once

#include "console/command_line.h"
#include "console/description.h"
#include "console/output_format.h"
#include "engine/controller.h"
#include "engine/surface.h"
#include "view/view.h"

#include <optional>
#include <string>
#include <vector>

using View_Writer = std::string (*)(const View& view);
using View_Format = Output_Format<View_Writer>;

/// The page first: it is written when nothing chooses another.
extern const Format_Table<View_Format> view_formats;

const Program_Description& view_description();

/// An input held at one value: a number, or a term standing for its peak,
/// which only the controller's membership functions place.
struct Hold {
    Variable input;
    /// VARIABLE=VALUE as given.
    std::string text;
    std::optional<double> number;
    std::optional<Term> term;
};

struct View_Command {
    Arguments_Read arguments;
    Controller_Options controller;
    /// Nothing where the default axis stands.
    std::optional<Variable> across;
    std::optional<Variable> down;
    std::vector<Hold> holds;
    /// Nothing where -o's ending or the default chooses.
    const View_Format* format = nullptr;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;

    const View_Format& chosen_format() const {
        return ::chosen_format(view_formats, format, output);
    }
};

/// Its options, each bound to where in `command` its value goes.
Command_Grammar view_grammar(View_Command& command);

/// --across or --down, once: an input.
Complaint take_axis(std::optional<Variable>& axis, const std::string& name);

/// --hold VARIABLE=VALUE, once an input: a number or a term of it.
Complaint take_hold(std::vector<Hold>& holds, const std::string& text);

/// An ending of -o's that another format has, one input on both axes, or a
/// hold on an axis, if any is asked.
std::optional<Failure> unfit_axes(const View_Command& command);

/// Refuses an axis that is not an input, one input on both axes, a hold on
/// an axis or given twice, and a held value that is neither a number nor a
/// term of its input.
View_Command read_view_command(const std::vector<std::string>& arguments);

/// The axes and holds of a command read without error, each held term at its
/// peak among `terms`.
Surface_Axes surface_axes(const View_Command& command,
                          const Membership_Functions& terms);
