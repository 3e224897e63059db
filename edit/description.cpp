// rule_edit as its usage line and --help describe it.
#include "edit/command_line.h"

#include "rules/options.h"

// Supplies the help text and the options of the command line. The description is a single static,
// built on the first call and returned by reference, and the grammar takes it in. The grammar ties
// each option to a callback or setter that fills the caller's Edit_Command. --set and --drop both
// go to `command.edits`, one list rather than two, so that their order relative to each other can
// count: DOFF=NEU followed by a drop of NEU removes the DOFF situations too, while the other way
// round they stay, as NEU.
const Program_Description& edit_description() {
    static const Program_Description description{
        "rule_edit", "edit", Takes_Files::yes,
        R"(Reads rule files written by rule_writer ("-" is standard input) and writes
the rule base they form as one rule for each situation it covers: in order
of Puck_Position, Possession, Game_Score and Game_Time, each in menu order,
numbered one after the other. Repeats vanish. Where rules disagree, one
decides (the last read, unless --keep says otherwise), and a line on standard
error names the conclusions dropped.
)",
        R"(PATTERN is four words, one for each of Puck_Position, Possession, Game_Score
and Game_Time: a term of it, as rule files write it, or * for any. A fifth
word matches the situation's Desired_Position as it stands when the option
applies, or with * any Desired_Position, so that it matches no situation
without a rule. Blanks around = do not count. Once --keep has decided each
conflict, --set and --drop apply in the order given, each to what the ones
before it left:
  rule_edit --set '* * AHE END=DDEF' -o rules.txt rules.txt
  rule_edit --set '* * * * DOFF=SOFF' --drop '* * * * NEU' rules.txt
Quote each PATTERN, or the shell makes file names of its *.

--dry-run tells, on standard output, lines such as
  decide SDEF OWN BEH 1ST: ONEU (drops NEU)
  set SDEF OWN BEH 2ND: NEU -> SOFF
  add SDEF OWN BEH END: SOFF
  drop DOFF OPP AHE END: DOFF
in situation order, then the counts; the exit status is the edit's.

Malformed lines are told on standard error as FILE:LINE: what is wrong, and
nothing is written.

Exit status: 0 when the rules are written, 1 when a line is malformed, 2 when
a file cannot be read or written or the command line is wrong.
)"};
    return description;
}

// The callbacks hold `command` by reference, so it must outlive the returned grammar and be the
// object that is read afterwards. `command.keep` is handed over as an optional with no default
// filled in here; the editor chooses `last` when it is still empty. --set and --drop need
// Repeats::yes because one command line may carry several edits.
Command_Grammar edit_grammar(Edit_Command& command) {
    return {edit_description(),
            {{"--keep", "first|last",
              "let a situation's first or last rule read decide it (last by default: "
              "passes append)",
              [&](const std::string& keep) { return take_keep(command.keep, keep); }},
             {"--set", "PATTERN=TERM",
              "give every situation PATTERN matches the Desired_Position TERM, adding "
              "those no rule covers",
              [&](const std::string& set) { return take_set(command.edits, set); },
              Repeats::yes},
             {"--drop", "PATTERN", "remove every situation PATTERN matches",
              [&](const std::string& drop) { return take_drop(command.edits, drop); },
              Repeats::yes},
             start_option(command.start),
             output_option(command.output, "FILE may be one of the rule files read"),
             {"--dry-run", "",
              "write nothing; tell instead each conflict decided and each situation "
              "set, added or dropped, with the counts",
              sets(command.dry_run)}}};
}
