// rule_export as its usage line and --help describe it.
#include "export/command_line.h"

const Program_Description& export_description() {
    static const Program_Description description{
        "rule_export",
        "export",
        true,
        R"(Reads rule files written by rule_writer ("-" is standard input) and writes
the rule base as a Mamdani fuzzy engine: inputs Puck_Position, Possession,
Game_Score and Game_Time, output Desired_Position, each term a triangle.
AND and implication are minimum, aggregation maximum, defuzzification the
centroid. A rule repeated word for word is written once.

By default term k of a variable (from 0, in menu order) peaks at k with its
feet at k-1 and k+1, and the variable runs from 0 to its last term's k.
)",
        {{"--format", format_names(engine_formats, "|", "|"),
          "fuzzylite's FLL, IEC 61131-7 FCL, the FIS of\n"
          "MATLAB and GNU Octave, or a C header; without it,\n"
          "-o's extension chooses (.h for c), else FLL\n"},
         {"--range", "VARIABLE=LOW:HIGH",
          "spread that variable's peaks evenly from LOW to\n"
          "HIGH (the rink in feet, the game in minutes)\n",
          true},
         {"--keep", "first|last",
          "give a situation whose rules disagree only the\n"
          "conclusion of its first or last rule read\n"},
         {"--clamp", "",
          "take an input beyond its range at the nearest\n"
          "end (fll and c only)\n"},
         {"--default", "VALUE",
          "answer VALUE, a finite number, where no rule\n"
          "fires, instead of NaN (fll, fcl and c only)\n"},
         {"--name", "NAME",
          "the C function's name, which begins every name\n"
          "the header defines (c only; desired_position)\n"},
         {"-o", "FILE",
          "write the engine to FILE, whole or not at all,\n"
          "instead of standard output\n"}},
        R"(Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written. A situation whose rules disagree is exported as it
stands, with a warning, unless --keep chooses.

Exit status: 0 when the engine is written, 1 when a line is malformed, 2 when
a file cannot be read or written or the command line is wrong.
)"};
    return description;
}
