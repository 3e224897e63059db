// rule_export as its usage line and --help describe it.
#include "export/command_line.h"

#include "engine/options.h"

// Gives the program's fixed help text and builds the grammar that ties each option to a field of
// an Export_Command. The notes on --clamp and --default are drawn from the table of formats
// through formats_holding, so they follow its flags, while "c only" for --name and --number is
// written out by hand. The description is built on the first call and its reference stays good for
// the rest of the run.
const Program_Description& export_description() {
    static const Program_Description description{
        "rule_export", "export", Takes_Files::yes,
        R"(Reads rule files written by rule_writer ("-" is standard input) and writes
the rule base as a Mamdani fuzzy engine: inputs Puck_Position, Possession,
Game_Score and Game_Time, output Desired_Position, each term a triangle.
AND and implication are minimum, aggregation maximum, defuzzification the
centroid. A rule repeated word for word is written once.

By default term k of a variable (from 0, in menu order) peaks at k with its
feet at k-1 and k+1, and the variable runs from 0 to its last term's k.
)",
        R"(Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written. A situation whose rules disagree is exported as it
stands, with a warning, unless --keep chooses.

Exit status: 0 when the engine is written, 1 when a line is malformed, 2 when
a file cannot be read or written or the command line is wrong.
)"};
    return description;
}

Command_Grammar export_grammar(Export_Command& command) {
    // A reference into `command`, as are the lambdas' captures below: the grammar must not be used
    // once `command` is gone.
    Controller_Options& controller = command.controller;
    return {export_description(),
            {format_option(engine_formats, command.format),
             range_option(controller),
             keep_option(controller),
             noted(clamp_option(controller),
                   formats_holding(&Engine_Writer::holds_clamp, " and ") + " only"),
             noted(default_option(controller),
                   formats_holding(&Engine_Writer::holds_default, " and ") + " only"),
             {"--name", "NAME",
              "the C function's name, in lower case, which begins every name the "
              "header defines (c only; " +
                  std::string(default_c_name) + " unless given)",
              [&](const std::string& name) { return take_name(command, name); }},
             {"--number", "double|float",
              "the C header's numbers: double, the answers of rule_eval to the last "
              "bit; or float, for small machines, within 1e-4 of the output range "
              "(c only; double unless given)",
              [&](const std::string& number) { return take_number(command, number); }},
             output_option(command.output)},
            [&](const std::vector<std::string>& /*files*/) {
                // This check spans several options, since whether --clamp fits depends on --format
                // and on -o's ending. The files named play no part in it.
                return unheld_option(command);
            }};
}
