// rule_view as its usage line and --help describe it.
#include "view/command_line.h"

#include "engine/options.h"

// Gives rule_view's side of a command-line grammar: its name and help texts, its options, and a
// check on the finished command. view_grammar puts view_description first, then a table of options
// whose callbacks write into the View_Command it was handed, and last the check through
// unfit_axes. No lambda written here runs while the table is built. They hold references to that
// command, so it has to outlive the grammar.
const Program_Description& view_description() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid for as long as a grammar may need it.
    static const Program_Description description{
        "rule_view", "view", Takes_Files::yes,
        R"(Reads rule files written by rule_writer ("-" is standard input) and shows the
controller they make, the very engine rule_export writes for the same files
and options, as one self-contained HTML page: the rule base at a glance (its
counts and coverage map, gaps and conflicts marked), the membership functions
of the five variables, and the control surfaces: Desired_Position over two
inputs, Puck_Position across and Game_Time down unless --across and --down
name others, a panel for each peak of the other two unless --hold fixes one.

The controller is Mamdani: AND and implication are the minimum, aggregation
the maximum, and the centroid is taken over 100 midpoints of the output
range, as fuzzylite computes it. Where no rule fires, the page says so.
)",
        R"(Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written.

Exit status: 0 when the page or the CSV is written, 1 when a line is
malformed, 2 when a file cannot be read or written or the command line is
wrong.
)"};
    return description;
}

// The lambdas capture by reference and so reach the caller's own object, not a copy. The first
// three pass one option's text to a helper together with the field it sets; the last passes the
// whole command, and the list of files makes no difference to its result.
Command_Grammar view_grammar(View_Command& command) {
    // A reference, so that the range, keep, clamp and default options are handed the command's own
    // controller options.
    Controller_Options& controller = command.controller;
    return {
        view_description(),
        {{"--across", "VARIABLE",
          "the input each panel runs across, Puck_Position unless given",
          [&](const std::string& name) { return take_axis(command.across, name); }},
         {"--down", "VARIABLE",
          "the input each panel runs down, Game_Time unless given",
          [&](const std::string& name) { return take_axis(command.down, name); }},
         {"--hold", "VARIABLE=VALUE",
          "hold another input at VALUE, a number or one of its terms (its peak), "
          "instead of a panel for each of its peaks; once an input",
          [&](const std::string& hold) { return take_hold(command.holds, hold); },
          Repeats::yes},
         range_option(controller),
         keep_option(controller),
         clamp_option(controller),
         default_option(controller),
         format_option(view_formats, command.format),
         format_flag("--csv", "short for --format csv", view_formats, "csv",
                     command.format),
         output_option(command.output)},
        [&](const std::vector<std::string>& /*files*/) { return unfit_axes(command); }};
}
