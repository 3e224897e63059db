// rule_eval as its usage line and --help describe it.
#include "eval/command_line.h"

#include "engine/options.h"

// Gives rule_eval's help text and the table of its options. eval_description supplies the
// program's name and wording, and eval_grammar joins them to options that write into the
// Eval_Command it is handed. The grammar decides little itself: values go on to take_point and
// take_points_file, and the check on the whole line to missing_or_doubled.
const Program_Description& eval_description() {
    static const Program_Description description{
        "rule_eval", "evaluate", Takes_Files::yes,
        R"(Reads rule files written by rule_writer ("-" is standard input) and answers
what the controller they make gives at each point asked for: the very engine
rule_export writes for the same files and options, evaluated as fuzzylite
evaluates it. A point is four values in rule order, Puck_Position,
Possession, Game_Score and Game_Time, each a number (nan, inf and -inf too)
or a term of that variable, which stands for the term's peak:
--at SDEF,OWN,TIE,2ND.
The answers are CSV: a header naming the five variables, then one line a
point, --at points first and then the file's, each point's four inputs and
Desired_Position, numbers in the shortest form that reads back exactly and
nan where no rule fires.
)",
        R"(Malformed rule lines are told on standard error as FILE:LINE: what is wrong,
and nothing is written. A bad line of the points file is told as
rule_eval: FILE:LINE: what is wrong; the answers before it stand on standard
output, and -o writes nothing.
Exit status: 0 when every answer is written, 1 when a rule line or a point
line is malformed, 2 when a file cannot be read or written or the command
line is wrong.
)"};
    // The static object is built on the first call and lasts as long as the program, so the
    // reference may be kept.
    return description;
}

// --explain and --score write the same field, command.form, each looking up its row of
// answer_formats by name. The help text for -o dereferences the row named "score", so renaming
// that row means changing it here and in missing_or_doubled too.
Command_Grammar eval_grammar(Eval_Command& command) {
    Controller_Options& controller = command.controller;
    // `command` is itself a reference, so the lambdas that capture by reference reach the caller's
    // object and still work after this function returns. That object has to outlive the grammar
    // and stay where it is.
    return {
        eval_description(),
        {range_option(controller),
         keep_option(controller),
         clamp_option(controller),
         default_option(controller),
         format_flag("--explain",
                     "instead of the CSV, tell for each point the terms that hold, the "
                     "rules that fire and why the answer is what it is",
                     answer_formats, "explanation", command.form),
         format_flag(
             "--score",
             "instead of the CSV, score the answers against the position taken, "
             "each --points line's fifth value: the rows answered, the errors, "
             "and the agreement by term",
             answer_formats, "score", command.form),
         {"--at", "P,S,C,T", "evaluate at this point",
          [&](const std::string& point) { return take_point(command.at, point); },
          Repeats::yes},
         {"--points", "FILE",
          "evaluate at each line of FILE (\"-\" is standard input): a point a "
          "line, an optional header naming the four inputs, blank lines passed over; "
          "a fifth value, as in rule_eval's own CSV, is passed over unless --score "
          "asks for it",
          [&](const std::string& name) {
              // Only the name is stored here; evaluate_points opens the file after the rule base
              // has been read.
              return take_points_file(command.points, name);
          }},
         output_option(
             command.output,
             "its ending chooses what is written (" + endings_of(answer_formats) +
                 "), and --score's report takes " +
                 endings_listed(format_named(answer_formats, "score")->endings) +
                 " too")},
        [&](const std::vector<std::string>& files) {
            // An option's callback sees its own value and no rule files, so "-" given both to
            // --points and as a rule file can be noticed only here.
            return missing_or_doubled(command, files);
        }};
}
