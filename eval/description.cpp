// rule_eval as its usage line and --help describe it.
#include "eval/command_line.h"

const Program_Description& eval_description() {
    static const Program_Description description{
        "rule_eval",
        "evaluate",
        true,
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
        {{"--range", "VARIABLE=LOW:HIGH",
          "spread that variable's peaks evenly from LOW to\n"
          "HIGH, as rule_export does\n",
          true},
         {"--keep", "first|last",
          "give a situation whose rules disagree only the\n"
          "conclusion of its first or last rule read; without\n"
          "it, a conflict is evaluated as it stands\n"},
         {"--clamp", "",
          "take an input beyond its range at the range's\n"
          "nearest end (fuzzylite's lock-range); nan stays nan\n"},
         {"--default", "VALUE", "answer VALUE where no rule fires, instead of nan\n"},
         {"--explain", "",
          "instead of the CSV, tell for each point the terms\n"
          "that hold, the rules that fire and why the answer\n"
          "is what it is\n"},
         {"--at", "P,S,C,T", "evaluate at this point\n", true},
         {"--points", "FILE",
          "evaluate at each line of FILE (\"-\" is standard\n"
          "input): a point a line, an optional header naming\n"
          "the four inputs, blank lines passed over\n"},
         {"-o", "FILE",
          "write to FILE, whole or not at all, instead of\n"
          "standard output\n"}},
        R"(Malformed rule lines are told on standard error as FILE:LINE: what is wrong,
and nothing is written. A bad line of the points file is told as
rule_eval: FILE:LINE: what is wrong; the answers before it stand on standard
output, and -o writes nothing.
Exit status: 0 when every answer is written, 1 when a rule line or a point
line is malformed, 2 when a file cannot be read or written or the command
line is wrong.
)"};
    return description;
}
