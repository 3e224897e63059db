// rule_view as its usage line and --help describe it.
#include "view/command_line.h"

const Program_Description& view_description() {
    static const Program_Description description{
        "rule_view",
        "view",
        true,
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
        {{"--across", "VARIABLE",
          "the input each panel runs across, Puck_Position\n"
          "unless given\n"},
         {"--down", "VARIABLE",
          "the input each panel runs down, Game_Time unless\n"
          "given\n"},
         {"--hold", "VARIABLE=VALUE",
          "hold another input at VALUE, a number or one of\n"
          "its terms (its peak), instead of a panel for\n"
          "each of its peaks; once an input\n",
          true},
         {"--range", "VARIABLE=LOW:HIGH",
          "spread that variable's peaks evenly from LOW to\n"
          "HIGH, as rule_export does\n",
          true},
         {"--keep", "first|last",
          "give a situation whose rules disagree only the\n"
          "conclusion of its first or last rule read; without\n"
          "it, a conflict is evaluated as it stands\n"},
         {"--csv", "", "write the surfaces' sample points as CSV instead\n"},
         {"-o", "FILE",
          "write to FILE, whole or not at all, instead of\n"
          "standard output; FILE.csv writes the CSV,\n"
          "FILE.html or FILE.htm the page\n"}},
        R"(Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written.

Exit status: 0 when the page or the CSV is written, 1 when a line is
malformed, 2 when a file cannot be read or written or the command line is
wrong.
)"};
    return description;
}
