// rule_learn as its usage line and --help describe it.
#include "learn/command_line.h"

#include "engine/options.h"
#include "rules/options.h"

// Holds the learner's help text and builds its option grammar. The description is one shared
// object, built on the first call and handed out by reference; the grammar joins it to options
// that write into the caller's Learn_Command as the arguments are read.
const Program_Description& learn_description() {
    static const Program_Description description{
        "rule_learn",
        "learn",
        Takes_Files::yes,
        R"(Reads recorded play ("-" is standard input) and writes the rule base it
makes: one rule for each situation the play covers, in the rule file's
format, in situation order, numbered one after the other.
A line of play is CSV: Puck_Position, Possession, Game_Score, Game_Time and
the Desired_Position actually taken, each a number or a term of that
variable, which stands for its peak. A first line naming the five variables,
as rule_eval's CSV begins, is passed over, and so are blank lines.
Each row votes, by Wang and Mendel's method, for the situation of its
strongest terms (on equal memberships the lower one), with the product of
the five memberships as its degree; in each situation the row of highest
degree decides, the first read among equals. A row with a value in no term,
or nan, is left out and counted.
)",
        R"(A summary goes to standard error: the rows read, used and left out, and
the situations learned and disputed.
A bad line of play is told as rule_learn: FILE:LINE: what is wrong, and
nothing is written.
Exit status: 0 when the rules are written, 1 when a line of play is bad, 2
when a file cannot be read or written or the command line is wrong.
)",
        Reader_Gone::ends_it,
        {"PLAY", "play file"}};
    return description;
}

// The options keep references into `command`, so it must outlive the grammar and stay where it is
// while the grammar is in use.
Command_Grammar learn_grammar(Learn_Command& command) {
    Controller_Options& controller = command.controller;
    // The ranges and --clamp go into the same Controller_Options, from which the learner's terms
    // and clamp flag are later taken. The start stays empty unless given; its default of 0 is
    // filled in only when the rules are written.
    return {learn_description(),
            {range_option(controller),
             noted(clamp_option(controller), "the position "
                                             "taken too"),
             start_option(command.start),
             {"--explain", "",
              "instead of the rules, tell each situation where the play disagreed: "
              "each conclusion with its rows and best degree, and the row that won",
              sets(command.explain)},
             output_option(command.output, "FILE may not be a play file read")}};
}
