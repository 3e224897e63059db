// The editor in-process: which conclusion each situation keeps, --set and
// --drop in their order, the numbering, the conflicts it tells of, and its
// command line.
#include "edit/rule_edit.h"

#include "expected_rules.h"
#include "in_process_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

// Compared byte for byte after each refusal's message, so a change to the editor's own usage text
// has to be made here as well.
const std::string usage =
    "usage: rule_edit [--keep first|last] [--set PATTERN=TERM]... [--drop PATTERN]... "
    "[--start N] [-o FILE] [--dry-run] FILE...\n"
    "       rule_edit --help | --version\n";

using Edit_Run = In_Process_Run;

/// The editor run in `folder` on `files`, with `input` as standard input.
Edit_Run edit_in(const Scratch_Folder& folder,
                 const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& files,
                 const std::string& input = "") {
    // Files given to one run stay in the folder. Tests below rely on this when they pass {} for
    // `files` and edit again what an earlier call put there.
    return run_in_process(rule_edit, folder.path(), arguments, files, input);
}

// Two files that disagree on SDEF OWN BEH 1ST; b also repeats its rule there.
const std::map<std::string, std::string> small_base = {
    {"a", spelled_rule_line(5, "SDEF OWN BEH 1ST", "NEU") +
              spelled_rule_line(6, "SDEF OWN BEH 2ND", "NEU") +
              spelled_rule_line(9, "DOFF OPP AHE END", "DOFF")},
    {"b", spelled_rule_line(5, "SDEF OWN BEH 1ST", "ONEU") +
              spelled_rule_line(1, "DDEF OWN BEH 1ST", "DDEF") +
              spelled_rule_line(5, "SDEF OWN BEH 1ST", "ONEU")},
};

// The complaint when both files are read as "a", "b" with no --keep. The last rule in reading
// order wins, so b:3 is named as kept. b:1 reaches the same conclusion as the kept rule and is
// therefore not among the dropped.
const std::string last_wins =
    "rule_edit: conflict in 'SDEF OWN BEH 1ST': kept ONEU (b:3); dropped NEU (a:1)\n";

// Output is expected in the order of the situations and numbered afresh, whatever the order and
// numbers of the input. In small_base DDEF OWN BEH 1ST is the second line of the second file, yet
// it comes out first, as rule 0.
TEST(Rule_Edit, writes_one_rule_per_situation_as_the_options_decide) {
    struct Row {
        // The order of the files matters as much as the options, because it settles which rule is
        // first or last. With --keep last, "b", "a" keeps NEU from a:1, where "a", "b" keeps ONEU
        // from b:3.
        std::vector<std::string> arguments;
        std::string output;
        // Conflicts are told here while the status stays 0: a conflict is decided, not refused. It
        // goes unmentioned when a --set or --drop covers the situation, as the edit then settles
        // it whichever rule was kept.
        std::string errors;
    };
    // A pattern adds situations the files lack: "SDEF OWN * END=SOFF" matches three scores, so the
    // four kept rules become seven, numbered 0 to 6. It does not touch SDEF OWN BEH 1ST, so that
    // conflict is still told. Numbers wrap at the top of the 32-bit range: from --start=2147483646
    // the four rules get 2147483646, 2147483647, -2147483648 and -2147483647. When two --set
    // options meet the same situation, the later one stands, as DDEF does over SDEF for DOFF OPP
    // AHE END.
    const Row rows[] = {
        {{"a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         last_wins},
        {{"--keep", "last", "b", "a"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "NEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         "rule_edit: conflict in 'SDEF OWN BEH 1ST': kept NEU (a:1); dropped ONEU "
         "(b:1, "
         "b:3)\n"},
        {{"--keep=first", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "NEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         "rule_edit: conflict in 'SDEF OWN BEH 1ST': kept NEU (a:1); dropped ONEU "
         "(b:1, "
         "b:3)\n"},
        {{"--keep", "first", "b", "a"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         "rule_edit: conflict in 'SDEF OWN BEH 1ST': kept ONEU (b:1); dropped NEU "
         "(a:1)\n"},
        // A --set that decides a conflict silences it.
        {{"--set", "SDEF OWN BEH 1ST=DDEF", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         ""},
        {{"a", "--set", "SDEF OWN * END=SOFF", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(3, "SDEF OWN BEH END", "SOFF") +
             spelled_rule_line(4, "SDEF OWN TIE END", "SOFF") +
             spelled_rule_line(5, "SDEF OWN AHE END", "SOFF") +
             spelled_rule_line(6, "DOFF OPP AHE END", "DOFF"),
         last_wins},
        {{"--drop", "SDEF * * *", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "DOFF OPP AHE END", "DOFF"),
         ""},
        {{"--drop", "* * * *", "a", "b"}, "", ""},
        // --set and --drop apply in their order.
        {{"--set", "SDEF * BEH 1ST=DNEU", "--drop", "* OWN BEH *", "a", "b"},
         spelled_rule_line(0, "SDEF NEU BEH 1ST", "DNEU") +
             spelled_rule_line(1, "SDEF OPP BEH 1ST", "DNEU") +
             spelled_rule_line(2, "DOFF OPP AHE END", "DOFF"),
         ""},
        {{"--drop", "* OWN BEH *", "--set", "SDEF * BEH 1ST=DNEU", "a", "b"},
         spelled_rule_line(0, "SDEF OWN BEH 1ST", "DNEU") +
             spelled_rule_line(1, "SDEF NEU BEH 1ST", "DNEU") +
             spelled_rule_line(2, "SDEF OPP BEH 1ST", "DNEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         ""},
        {{"--set", " DOFF\tOPP  AHE END =SDEF", "--set=DOFF OPP AHE END=DDEF", "a"},
         spelled_rule_line(0, "SDEF OWN BEH 1ST", "NEU") +
             spelled_rule_line(1, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(2, "DOFF OPP AHE END", "DDEF"),
         ""},
        {{"--start", "-2", "a", "b"},
         spelled_rule_line(-2, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(-1, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(0, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(1, "DOFF OPP AHE END", "DOFF"),
         last_wins},
        {{"--start=2147483646", "a", "b"},
         spelled_rule_line(2147483646, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(2147483647, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(-2147483648, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(-2147483647, "DOFF OPP AHE END", "DOFF"),
         last_wins},
        {{"a", "-", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         "rule_edit: conflict in 'SDEF OWN BEH 1ST': kept ONEU (b:3); dropped NEU "
         "(a:1) "
         "and SOFF (<stdin>:1)\n"},
        {{"empty"}, "", ""},
    };
    for (const Row& row : rows) {
        const Scratch_Folder folder;
        std::map<std::string, std::string> files = small_base;
        // Added to a copy, since small_base is shared by the tests of this file. An empty file is
        // a sound base without rules, so the run succeeds and writes nothing.
        files["empty"] = "";
        // Every row gets this rule on standard input, but it counts just where "-" is among the
        // files. There it is read between a and b and shows up as <stdin>:1.
        const Edit_Run run = edit_in(folder, row.arguments, files,
                                     spelled_rule_line(7, "SDEF OWN BEH 1ST", "SOFF"));

        const std::string arguments = testing::PrintToString(row.arguments);
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(run.output, row.output) << arguments;
        EXPECT_EQ(run.errors, row.errors) << arguments;
    }
}

// A fifth word narrows a pattern by conclusion, so the result depends on what --keep chose and on
// the edits before it. A situation without a conclusion cannot match it.
TEST(Rule_Edit, matches_a_fifth_word_to_the_conclusion_a_situation_has_then) {
    // Kept last: DDEF OWN BEH 1ST DDEF, SDEF OWN BEH 1ST ONEU (over NEU),
    // SDEF OWN BEH 2ND NEU, DOFF OPP AHE END DOFF.
    struct Row {
        std::vector<std::string> arguments;
        std::string output;
        std::string errors;
    };
    // By default SDEF OWN BEH 1ST holds ONEU, so "* * * * NEU=DDEF" passes it by and its conflict
    // is still told. With --keep first it holds NEU, is set to DDEF, and the conflict falls
    // silent. "SDEF OWN BEH * *=DNEU" changes the two situations that have a rule and leaves four
    // rules, while the four-word form also adds 3RD and END and leaves six. Chained edits show the
    // order: DOFF=SOFF and then SOFF=DDEF ends at DDEF, the reverse at SOFF.
    const Row rows[] = {
        {{"--set", "* * * * DOFF=SOFF", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "SOFF"),
         last_wins},
        {{"--drop", "* * * * NEU", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(2, "DOFF OPP AHE END", "DOFF"),
         last_wins},
        // The word meets the conclusion --keep kept, not the ones it dropped.
        {{"--set", "* * * * NEU=DDEF", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "DDEF") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         last_wins},
        {{"--keep", "first", "--set", "* * * * NEU=DDEF", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "DDEF") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         ""},
        // * as the fifth word asks for a conclusion, so it adds nothing.
        {{"--set", "SDEF OWN BEH * *=DNEU", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "DNEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "DNEU") +
             spelled_rule_line(3, "DOFF OPP AHE END", "DOFF"),
         ""},
        {{"--set", "SDEF OWN BEH *=DNEU", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "SDEF OWN BEH 1ST", "DNEU") +
             spelled_rule_line(2, "SDEF OWN BEH 2ND", "DNEU") +
             spelled_rule_line(3, "SDEF OWN BEH 3RD", "DNEU") +
             spelled_rule_line(4, "SDEF OWN BEH END", "DNEU") +
             spelled_rule_line(5, "DOFF OPP AHE END", "DOFF"),
         ""},
        {{"--drop", "* * * * *", "a", "b"}, "", ""},
        {{"--drop", "SDEF * * * *", "a", "b"},
         spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF") +
             spelled_rule_line(1, "DOFF OPP AHE END", "DOFF"),
         ""},
        // Each edit meets what the ones before it left.
        {{"--set", "* * * * DOFF=SOFF", "--set", "* * * * SOFF=DDEF", "a"},
         spelled_rule_line(0, "SDEF OWN BEH 1ST", "NEU") +
             spelled_rule_line(1, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(2, "DOFF OPP AHE END", "DDEF"),
         ""},
        {{"--set", "* * * * SOFF=DDEF", "--set", "* * * * DOFF=SOFF", "a"},
         spelled_rule_line(0, "SDEF OWN BEH 1ST", "NEU") +
             spelled_rule_line(1, "SDEF OWN BEH 2ND", "NEU") +
             spelled_rule_line(2, "DOFF OPP AHE END", "SOFF"),
         ""},
        {{"--set", "* * * * NEU=ONEU", "--drop", "* * * * ONEU", "a"},
         spelled_rule_line(0, "DOFF OPP AHE END", "DOFF"),
         ""},
        {{"--drop", "* * * * ONEU", "--set", "* * * * NEU=ONEU", "a"},
         spelled_rule_line(0, "SDEF OWN BEH 1ST", "ONEU") +
             spelled_rule_line(1, "SDEF OWN BEH 2ND", "ONEU") +
             spelled_rule_line(2, "DOFF OPP AHE END", "DOFF"),
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const Scratch_Folder folder;
        const Edit_Run run = edit_in(folder, row.arguments, small_base);

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, row.output);
        EXPECT_EQ(run.errors, row.errors);
    }
}

TEST(Rule_Edit, reads_blanks_around_the_equals_sign_alike) {
    const Scratch_Folder folder;
    // This run also puts small_base into the folder for the loop below. Its pattern carries a
    // fifth word, so a blank before the equals sign could be mistaken for part of the conclusion's
    // name.
    const Edit_Run plain =
        edit_in(folder, {"--set", "* * * * NEU=DOFF", "a"}, small_base);
    // Asserted rather than expected, because the loop compares against this output. Were the plain
    // spelling wrong, agreement with it would prove nothing.
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(plain.output, spelled_rule_line(0, "SDEF OWN BEH 1ST", "DOFF") +
                                spelled_rule_line(1, "SDEF OWN BEH 2ND", "DOFF") +
                                spelled_rule_line(2, "DOFF OPP AHE END", "DOFF"));
    // Blanks and tabs are tried on either side of the sign and at both ends of the whole argument.
    for (const std::string set :
         {"* * * * NEU = DOFF", "* * * * NEU= DOFF", "* * * * NEU =DOFF",
          "* * * * NEU\t=\tDOFF ", " * * * * NEU=DOFF\t"}) {
        SCOPED_TRACE(set);
        // No files are passed: "a" is still there from the plain run, and a run without -o leaves
        // it as it was.
        const Edit_Run run = edit_in(folder, {"--set", set, "a"}, {});

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, plain.output);
        EXPECT_EQ(run.errors, "");
    }
}

// A dry run tells its changes on standard output in the order of the situations, then the totals.
// It must leave the folder untouched even when -o names an input file, an existing file or a new
// one.
TEST(Rule_Edit, tells_on_a_dry_run_what_the_edit_would_do_and_writes_nothing) {
    const std::string old_output = "old rules\n";
    struct Row {
        std::vector<std::string> arguments;
        std::string output;
    };
    // The total is the rules kept, plus those added, less those dropped. In the first row that is
    // 4 + 2 - 1 = 5. In the last, the pattern covers nine situations, but DDEF OWN BEH 1ST has
    // DDEF already, so eight are added and 4 + 8 = 12. A decided conflict is listed even where a
    // --set then overrides it, unlike in a real edit's complaints. With no changes to list, the
    // blank line before the totals goes too.
    const Row rows[] = {
        {{"--dry-run", "--set", "SDEF OWN BEH *=SOFF", "--drop", "* * * * DOFF", "a",
          "b"},
         "decide SDEF OWN BEH 1ST: ONEU (drops NEU)\n"
         "set SDEF OWN BEH 1ST: ONEU -> SOFF\n"
         "set SDEF OWN BEH 2ND: NEU -> SOFF\n"
         "add SDEF OWN BEH 3RD: SOFF\n"
         "add SDEF OWN BEH END: SOFF\n"
         "drop DOFF OPP AHE END: DOFF\n"
         "\n"
         "Conflicts decided:   1\n"
         "Situations set:      2\n"
         "Situations added:    2\n"
         "Situations dropped:  1\n"
         "Rules to write:      5\n"},
        // Only what changes is told: a --set to the conclusion kept, or a
        // --drop and a --set that undo each other, tell nothing.
        {{"--keep", "first", "--set", "SDEF * * * NEU=NEU", "--drop", "DDEF * * *",
          "--set", "DDEF OWN BEH 1ST=DDEF", "a", "b", "-o", "out", "--dry-run"},
         "decide SDEF OWN BEH 1ST: NEU (drops ONEU)\n"
         "\n"
         "Conflicts decided:   1\n"
         "Situations set:      0\n"
         "Situations added:    0\n"
         "Situations dropped:  0\n"
         "Rules to write:      4\n"},
        {{"--dry-run", "-o", "-", "a"},
         "Conflicts decided:   0\n"
         "Situations set:      0\n"
         "Situations added:    0\n"
         "Situations dropped:  0\n"
         "Rules to write:      3\n"},
        {{"--dry-run", "-o", "a", "--drop", "* * * *", "a"},
         "drop SDEF OWN BEH 1ST: NEU\n"
         "drop SDEF OWN BEH 2ND: NEU\n"
         "drop DOFF OPP AHE END: DOFF\n"
         "\n"
         "Conflicts decided:   0\n"
         "Situations set:      0\n"
         "Situations added:    0\n"
         "Situations dropped:  3\n"
         "Rules to write:      0\n"},
        {{"--dry-run", "--set", "DDEF * * 1ST=DDEF", "-o", "new", "a", "b"},
         "add DDEF OWN TIE 1ST: DDEF\n"
         "add DDEF OWN AHE 1ST: DDEF\n"
         "add DDEF NEU BEH 1ST: DDEF\n"
         "add DDEF NEU TIE 1ST: DDEF\n"
         "add DDEF NEU AHE 1ST: DDEF\n"
         "add DDEF OPP BEH 1ST: DDEF\n"
         "add DDEF OPP TIE 1ST: DDEF\n"
         "add DDEF OPP AHE 1ST: DDEF\n"
         "decide SDEF OWN BEH 1ST: ONEU (drops NEU)\n"
         "\n"
         "Conflicts decided:   1\n"
         "Situations set:      0\n"
         "Situations added:    8\n"
         "Situations dropped:  0\n"
         "Rules to write:      12\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const Scratch_Folder folder;
        std::map<std::string, std::string> files = small_base;
        // Gives the row with "-o out" an existing file to spare, with content no edit would write.
        files["out"] = old_output;
        const Edit_Run run = edit_in(folder, row.arguments, files);

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, row.output);
        // Conflicts appear as "decide" lines in the output instead, so standard error stays empty
        // even for rows that have one.
        EXPECT_EQ(run.errors, "");
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            names.insert(entry.path().filename().string());
        }
        // Covers inputs and output alike. The row that drops everything with "-o a" would empty
        // its own input if the dry run wrote.
        for (const auto& [name, content] : files) {
            EXPECT_EQ(read_file(folder.path() / name), content) << name;
        }
        // Unchanged contents would not reveal an extra file, so the names are compared too. This
        // catches "new" being created, or a temporary file left behind.
        EXPECT_EQ(names, (std::set<std::string>{"a", "b", "out"}));
    }
}

// The status has to foretell the real edit's: 1 for a malformed base, 2 for a file that cannot be
// read or a wrong command line. No part of the report may come out before such an end.
TEST(Rule_Edit, ends_a_dry_run_as_the_edit_would_end) {
    const Scratch_Folder folder;
    const std::string good = spelled_rule_line(0, "SDEF OWN BEH 1ST", "NEU");
    const Edit_Run malformed =
        edit_in(folder, {"--dry-run", "-o", "out", "a", "b"},
                {{"a", good + "RULE 1: IF\n"}, {"b", good}, {"out", "old"}});
    // Names "b", which the run above left in the folder and which is sound, so the missing file is
    // the sole cause of failure.
    const Edit_Run unreadable = edit_in(folder, {"--dry-run", "b", "nope"}, {});
    const Edit_Run wrong = edit_in(folder, {"--dry-run", "--drop", "b", "b"}, {});

    EXPECT_EQ(malformed.status, 1);
    EXPECT_EQ(malformed.output, "");
    // "RULE 1" takes six columns, so the expected text would begin at column 7. The line has ":
    // IF" there but ends before the bracket.
    EXPECT_EQ(malformed.errors, "a:2: expected \": IF (\" at column 7\n");
    EXPECT_EQ(read_file(folder.path() / "out"), "old");
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.output, "");
    EXPECT_EQ(unreadable.errors,
              "rule_edit: cannot read 'nope': No such file or directory\n");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.output, "");
}

TEST(Rule_Edit, lists_each_dropped_conclusion_with_its_places_as_rule_check_does) {
    const Scratch_Folder folder;
    std::string rules;
    // Seven rules with one conclusion are two more than the five places a complaint lists, so the
    // complaint ends in "(+2 more)". They take lines c:1 to c:7, which puts the two rules added
    // below at c:8 and c:9.
    for (std::int32_t number = 0; number < 7; ++number) {
        rules += spelled_rule_line(number, "NEU NEU TIE 3RD", "NEU");
    }
    rules += spelled_rule_line(7, "NEU NEU TIE 3RD", "DDEF") +
             spelled_rule_line(8, "NEU NEU TIE 3RD", "ONEU");
    const Edit_Run last = edit_in(folder, {"c"}, {{"c", rules}});
    // Reads the same "c" as the run before. Keeping the first rule makes NEU the winner, and just
    // c:1 is named for it although six more lines agree.
    const Edit_Run first = edit_in(folder, {"--keep", "first", "c"}, {});
    const Edit_Run dry = edit_in(folder, {"--dry-run", "c"}, {});

    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.output, spelled_rule_line(0, "NEU NEU TIE 3RD", "ONEU"));
    // The dropped conclusions do not follow the file's order: DDEF from c:8 is named before NEU
    // from c:1.
    EXPECT_EQ(last.errors,
              "rule_edit: conflict in 'NEU NEU TIE 3RD': kept ONEU (c:9); dropped DDEF "
              "(c:8) and NEU (c:1, c:2, c:3, c:4, c:5 (+2 more))\n");
    EXPECT_EQ(first.errors,
              "rule_edit: conflict in 'NEU NEU TIE 3RD': kept NEU (c:1); dropped DDEF "
              "(c:8) and ONEU (c:9)\n");
    // Takes the first line with its line end, leaving out the totals. A dry run names the dropped
    // conclusions without their places.
    EXPECT_EQ(dry.output.substr(0, dry.output.find('\n') + 1),
              "decide NEU NEU TIE 3RD: ONEU (drops DDEF and NEU)\n");
    EXPECT_EQ(dry.errors, "");
}

TEST(Rule_Edit, refuses_a_wrong_command_line_with_the_usage) {
    // Shared by the rows whose pattern has the wrong number of words. Four or five words pass this
    // check, and each word is then held against the terms of its own place.
    const std::string four_words =
        "a pattern is four words, one for each of Puck_Position, Possession, "
        "Game_Score and Game_Time, and perhaps a fifth for Desired_Position";
    // Expected where the words look like file names, as happens when the shell expands an unquoted
    // *. Patterns made of terms and * alone, such as "SDEF OWN", get the plain message.
    const std::string quote_drop = " (quote the pattern: --drop '* * * *')";
    const std::string start_range =
        "a start number is a whole number from -2147483648 to 2147483647";
    struct Row {
        std::vector<std::string> arguments;
        std::string message;
    };
    // A missing equals sign is reported before any word is looked at: "* * AHE END" is a good
    // pattern, yet --set asks for PATTERN=TERM. A term in the wrong place is told where it
    // belongs, and more than one place may be named, as for NEU. That hint speaks of the
    // situation's variables: NEU is also a conclusion in small_base, but Desired_Position is not
    // mentioned. An option given twice is refused with its first value quoted, and control
    // characters come out escaped, as in \x1b.
    const Row rows[] = {
        {{"--set", "* * AHE=DDEF", "a"}, "bad --set '* * AHE=DDEF': " + four_words},
        {{"--set", "* * AHE END 1ST=DDEF", "a"},
         "bad --set '* * AHE END 1ST=DDEF': '1ST' is not a Desired_Position term (it "
         "is a "
         "Game_Time term)"},
        {{"--drop", "* * AHE END NEU NEU", "a"},
         "bad --drop '* * AHE END NEU NEU': " + four_words},
        {{"--set", "* * * * OWN=DDEF", "a"},
         "bad --set '* * * * OWN=DDEF': 'OWN' is not a Desired_Position term (it is a "
         "Possession term)"},
        {{"--drop", "* * * * XX", "a"},
         "bad --drop '* * * * XX': 'XX' is not a Desired_Position term"},
        {{"--drop", "* * * * neu", "a"},
         "bad --drop '* * * * neu': 'neu' is not a Desired_Position term"},
        {{"--drop", "", "a"}, "bad --drop '': " + four_words},
        {{"--drop", "* * AHE END=DDEF", "a"},
         "bad --drop '* * AHE END=DDEF': --drop takes no =TERM; --set PATTERN=TERM "
         "sets one"},
        {{"--drop", "* * * *=DDEF", "a"},
         "bad --drop '* * * *=DDEF': --drop takes no =TERM; --set PATTERN=TERM sets "
         "one"},
        // What the shell leaves of --drop * * * * a: each * made the names
        // in the folder.
        {{"--drop", "a", "b", "a", "b", "a", "b", "a", "b", "a"},
         "bad --drop 'a': " + four_words + quote_drop},
        {{"--drop", "a.txt rules.txt", "a"},
         "bad --drop 'a.txt rules.txt': " + four_words + quote_drop},
        {{"--set", "a", "b", "a", "b", "a", "b", "*=DDEF", "a"},
         "bad --set 'a': expected PATTERN=TERM (quote the pattern: --set '* * * "
         "*=TERM')"},
        {{"--set", "a.txt=DDEF", "a"},
         "bad --set 'a.txt=DDEF': " + four_words +
             " (quote the pattern: --set '* * * *=TERM')"},
        // Too few words, but every one a term or *: a slip, not the shell.
        {{"--drop", "SDEF OWN", "a"}, "bad --drop 'SDEF OWN': " + four_words},
        {{"--drop", "* * AHE", "a"}, "bad --drop '* * AHE': " + four_words},
        {{"--set", "* * AHE END", "a"},
         "bad --set '* * AHE END': expected PATTERN=TERM"},
        {{"--set", "* * XX END=DDEF", "a"},
         "bad --set '* * XX END=DDEF': 'XX' is not a Game_Score term"},
        {{"--set", "* * ahe END=DDEF", "a"},
         "bad --set '* * ahe END=DDEF': 'ahe' is not a Game_Score term"},
        {{"--set", "* * END AHE=DDEF", "a"},
         "bad --set '* * END AHE=DDEF': 'END' is not a Game_Score term (it is a "
         "Game_Time term)"},
        {{"--drop", "OWN * * *", "a"},
         "bad --drop 'OWN * * *': 'OWN' is not a Puck_Position term (it is a "
         "Possession "
         "term)"},
        {{"--drop", "* * NEU *", "a"},
         "bad --drop '* * NEU *': 'NEU' is not a Game_Score term (it is a "
         "Puck_Position "
         "and Possession term)"},
        {{"--set", "* * * *=OWN", "a"},
         "bad --set '* * * *=OWN': 'OWN' is not a Desired_Position term (it is a "
         "Possession term)"},
        {{"--set", "* * * *=", "a"},
         "bad --set '* * * *=': '' is not a Desired_Position term"},
        {{"--set", "* * * *= DDEF SOFF", "a"},
         "bad --set '* * * *= DDEF SOFF': 'DDEF SOFF' is not a Desired_Position term"},
        {{"--set", "* * * \x1b[2J=DDEF", "a"},
         "bad --set '* * * \\x1b[2J=DDEF': '\\x1b[2J' is not a Game_Time term"},
        {{"--start", "2147483648", "a"}, "bad --start '2147483648': " + start_range},
        {{"--start", "-2147483649", "a"}, "bad --start '-2147483649': " + start_range},
        {{"--start", "+5", "a"}, "bad --start '+5': " + start_range},
        {{"--start", "5x", "a"}, "bad --start '5x': " + start_range},
        {{"--start=", "a"}, "bad --start '': " + start_range},
        {{"--start", "1", "--start", "2", "a"},
         "bad --start '2': --start is given already as '1'"},
        {{"--keep", "middle", "a"}, "bad --keep 'middle': keep first or last"},
        {{"a", "--drop"}, "no value for option '--drop': --drop takes PATTERN"},
        {{"-x", "a"},
         "unknown option '-x': rule_edit knows --keep, --set, --drop, --start, -o, "
         "--dry-run, --help and --version"},
        {{"--dry-run=yes", "a"},
         "bad option '--dry-run=yes': --dry-run takes no value"},
        {{"-o", "out"}, "cannot edit: no rule file named"},
    };
    for (const Row& row : rows) {
        const Scratch_Folder folder;
        // The files are sound and present, so the refusal can come from the arguments alone.
        const Edit_Run run = edit_in(folder, row.arguments, small_base);

        EXPECT_EQ(run.status, 2) << row.message;
        EXPECT_EQ(run.output, "");
        // Compared whole, so a refusal is one message followed by the usage, with no complaint
        // about conflicts mixed in although "a" and "b" disagree.
        EXPECT_EQ(run.errors, "rule_edit: " + row.message + "\n" + usage);
    }
}

// One bad file spoils the entire run, even when the others are sound. The complaints still cover
// each bad file, so a user can mend them in one go.
TEST(Rule_Edit, writes_nothing_from_a_base_it_cannot_read_whole) {
    const Scratch_Folder folder;
    const std::string good = spelled_rule_line(0, "SDEF OWN BEH 1ST", "NEU");
    // The --set would give every situation a rule whatever the files hold, so output could be made
    // despite the bad lines. It must still be withheld.
    const Edit_Run malformed =
        edit_in(folder, {"--set", "* * * *=NEU", "a", "b"},
                {{"a", good + "RULE 1: IF\n"}, {"b", "\n" + good}});
    // After "--" the "." is taken as a file name, and opening a folder as a rule file fails when
    // it is read. "a" is given sound content this time, which leaves the two unreadable names as
    // the causes.
    const Edit_Run unreadable =
        edit_in(folder, {"a", "nope", "--", "."}, {{"a", good}});

    EXPECT_EQ(malformed.status, 1);
    EXPECT_EQ(malformed.output, "");
    EXPECT_EQ(malformed.errors,
              "a:2: expected \": IF (\" at column 7\nb:1: empty line\n");
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.output, "");
    EXPECT_EQ(unreadable.errors,
              "rule_edit: cannot read 'nope': No such file or directory\n"
              "rule_edit: cannot read '.': Is a directory\n");
}

} // namespace
