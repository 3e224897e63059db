// rule_learn in-process: the hand table of telling rows, one expected rule
// line each; the summary and the account; a round trip through rule_eval at
// the peaks of a full base; and the refusals, after which nothing is written.
#include "check/rule_check.h"
#include "eval/rule_eval.h"
#include "learn/rule_learn.h"
#include "rules/situation.h"

#include "expected_rules.h"
#include "in_process_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Runs rule_learn inside the test process on small play files and compares its status, output and
// error text exactly. The table test feeds a few rows for one situation each and expects one rule
// line, and the next two tests run the joined table for its summary and for its account. The round
// trip makes a full base, lets rule_eval answer it, learns from the answers and expects the same
// text back. The last test expects refusals that leave the files as they were. Learn serves the
// tests that need only the captured run; the others hold their own folder.
In_Process_Run learn(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& files,
                     const std::string& input = "") {
    // The folder object lives only until the return, so a test that reads files after a run, or
    // chains several runs, has to keep a Scratch_Folder itself.
    const Scratch_Folder folder;
    return run_in_process(rule_learn, folder.path(), arguments, files, input);
}

TEST(Rule_Learn, learns_each_telling_case_of_the_hand_table) {
    struct Row {
        const char* name;
        std::string play;
        std::string expected;
    };
    // A row's degree multiplies the degrees of all five values, the output included. In the
    // product case, 2.4 and 1.4 give 0.6 * 0.6 = 0.36 for SOFF, 2.45 gives 0.55 for DDEF, and 2.5
    // with output 1.5 gives 0.5 * 0.5 = 0.25 for SDEF. DDEF wins; a minimum would have picked SOFF
    // with 0.6.
    const Row rows[] = {
        {"the higher degree wins; a row at a range's minimum is kept",
         "0.2,0,0,0,2\n0,0,0,0,0\n", spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF")},
        {"on equal degrees the first row read wins", "3,1,1,1,4\n3,1,1,1,3\n",
         spelled_rule_line(0, "NEU NEU TIE 2ND", "ONEU")},
        {"an input half-way between peaks goes to the lower code", "4.5,2,2,3,6\n",
         spelled_rule_line(0, "ONEU OPP AHE END", "DOFF")},
        {"an output half-way between peaks goes to the lower code", "6,2,2,3,1.5\n",
         spelled_rule_line(0, "DOFF OPP AHE END", "SDEF")},
        {"the product of the degrees, not their minimum",
         "2.4,1.4,0,3,5\n2.45,1,0,3,0\n2.5,1,0,3,1.5\n",
         spelled_rule_line(0, "DNEU NEU BEH END", "DDEF")},
        {"a value in no term leaves its row out", "9,0,1,2,5\n", ""},
        {"terms stand for their peaks", "SDEF,OPP,TIE,3RD,SOFF\n",
         spelled_rule_line(0, "SDEF OPP TIE 3RD", "SOFF")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const In_Process_Run run = learn({"play.csv"}, {{"play.csv", row.play}});
        // Holds for the row with 9 as well: leaving out the only row is no failure, it just yields
        // empty output.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, row.expected);
    }
}

/// The hand table in one file, after a header, with a row of nan.
const std::string hand_table = "Puck_Position,Possession,Game_Score,Game_Time,"
                               "Desired_Position\r\n"
                               "0.2,0,0,0,2\n0,0,0,0,0\n"
                               "3,1,1,1,4\n3,1,1,1,3\n"
                               "4.5,2,2,3,6\n"
                               "6,2,2,3,1.5\n"
                               "2.4,1.4,0,3,5\n2.45,1,0,3,0\n2.5,1,0,3,1.5\n"
                               "\n"
                               "9,0,1,2,5\n"
                               "1,nan,0,0,3\n";

TEST(Rule_Learn, sums_the_play_up_on_standard_error) {
    const In_Process_Run run =
        learn({"--start", "-1", "play.csv"}, {{"play.csv", hand_table}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.substr(0, run.output.find(':')), "RULE -1");
    // Nine used rows fall into five situations. Three of these hold rows with different outputs:
    // DDEF OWN BEH 1ST, NEU NEU TIE 2ND and DNEU NEU BEH END.
    EXPECT_EQ(run.errors,
              "rule_learn: 11 rows read, 9 used\n"
              "rule_learn: 2 rows left out: 1 holding nan, 1 holding a value in no "
              "term (1 row out of Puck_Position's range; --clamp takes such values at "
              "the range's end)\n"
              "rule_learn: left out: play.csv:12, play.csv:13\n"
              "rule_learn: 5 of 252 situations learned, 3 where the play disagreed\n");
}

TEST(Rule_Learn, explains_each_situation_where_the_play_disagreed) {
    // Standard input is named first, so its row is read before play.csv. It ties at degree 1 with
    // play.csv:3 and wins by order, turning the first situation from DDEF to DNEU.
    const In_Process_Run run = learn({"--explain", "--clamp", "-", "play.csv"},
                                     {{"play.csv", hand_table}}, "0,0,0,0,2\n");
    EXPECT_EQ(run.status, 0);
    // Only the disagreeing situations appear, in situation order rather than reading order. The
    // long decimals are deliberate: 1 - (2.45 - 2) is not exactly 0.55 in binary floating point,
    // so a change in how degrees are computed or printed shows here.
    EXPECT_EQ(run.output,
              "DDEF OWN BEH 1ST: learned DNEU from <stdin>:1\n"
              "  DDEF: 1 row, best degree 1 at play.csv:3\n"
              "  DNEU: 2 rows, best degree 1 at <stdin>:1 (learned)\n"
              "\n"
              "DNEU NEU BEH END: learned DDEF from play.csv:9\n"
              "  DDEF: 1 row, best degree 0.5499999999999998 at play.csv:9 (learned)\n"
              "  SDEF: 1 row, best degree 0.25 at play.csv:10\n"
              "  SOFF: 1 row, best degree 0.3600000000000001 at play.csv:8\n"
              "\n"
              "NEU NEU TIE 2ND: learned ONEU from play.csv:4\n"
              "  NEU: 1 row, best degree 1 at play.csv:5\n"
              "  ONEU: 1 row, best degree 1 at play.csv:4 (learned)\n");
    // --clamp took 9 in at DOFF.
    EXPECT_NE(run.errors.find("12 rows read, 11 used\n"), std::string::npos);
}

TEST(Rule_Learn, gives_back_a_full_base_from_its_answers_at_the_peaks) {
    std::string base;
    std::string peaks;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        const std::string terms = situation_terms(situation_at(situation));
        // Spreads the conclusions so that neighbours differ: situations 0, 1 and 2 get 0, 3 and 6,
        // and situation 12 gets (36 + 1) % 7 = 2. As 3 and 7 share no factor, seven situations in
        // a row within a block of twelve take all seven terms.
        const auto desired = static_cast<Term>((situation * 3 + situation / 12) % 7);
        // Numbers run from 0 in situation order, which is what rule_learn must produce without
        // --start for the texts to match.
        base += spelled_rule_line(static_cast<std::int32_t>(situation), terms,
                                  std::string(term_text(conclusion, desired)));
        std::string point = terms;
        std::replace(point.begin(), point.end(), ' ', ',');
        peaks += point + "\n";
    }
    // The points are written as terms, so the same peaks.csv serves both passes. The answers
    // depend on the ranges, so rule_eval and rule_learn must be given the same ones.
    for (const std::vector<std::string>& ranges :
         {std::vector<std::string>{},
          std::vector<std::string>{"--range=Desired_Position=-100:100",
                                   "--range=Game_Time=0:60"}}) {
        SCOPED_TRACE(testing::PrintToString(ranges));
        // One folder for all three programs of a pass, since each reads the file the one before it
        // wrote.
        const Scratch_Folder folder;
        std::vector<std::string> arguments = ranges;
        arguments.insert(arguments.end(),
                         {"--points", "peaks.csv", "-o", "answers.csv", "rules.txt"});
        const In_Process_Run answered =
            run_in_process(rule_eval, folder.path(), arguments,
                           {{"rules.txt", base}, {"peaks.csv", peaks}});
        // An assertion rather than an expectation, because the later steps need answers.csv.
        ASSERT_EQ(answered.status, 0) << answered.errors;
        // Starts again from the ranges, dropping the options meant for rule_eval.
        arguments = ranges;
        arguments.insert(arguments.end(), {"-o", "learned.txt", "answers.csv"});
        const In_Process_Run learned =
            run_in_process(rule_learn, folder.path(), arguments, {});
        EXPECT_EQ(learned.status, 0);
        EXPECT_EQ(read_file(folder.path() / "learned.txt"), base);
        EXPECT_EQ(learned.errors,
                  "rule_learn: 252 rows read, 252 used\n"
                  "rule_learn: 252 of 252 situations learned, 0 where the play "
                  "disagreed\n");
        const In_Process_Run checked =
            run_in_process(rule_check, folder.path(), {"learned.txt"}, {});
        EXPECT_EQ(checked.status, 0);
        EXPECT_EQ(checked.errors, "");
    }
}

TEST(Rule_Learn, writes_nothing_from_play_it_cannot_read_whole) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> files;
        std::vector<std::string> arguments;
        // 1 when the content of a play file is refused, 2 when the command line or a file's
        // opening is at fault.
        int status;
        std::string errors;
    };
    const std::string usage =
        "usage: rule_learn [--range VARIABLE=LOW:HIGH]... [--clamp] [--start N] "
        "[--explain] [-o FILE] PLAY...\n"
        "       rule_learn --help | --version\n";
    // Stands first in the files with a bad line, so a valid row has already been read when the
    // refusal comes.
    const std::string good = "1,0,0,0,3\n";
    // The overlong value is zeros ending in 3, a plain number, so only its length can be refused.
    // The missing file and the folder are both reported in one run, and ./play.csv must be
    // recognised as play.csv despite its spelling.
    const Row rows[] = {
        {"a line of four values",
         {{"play.csv", good + "\n1,0,0,0\n"}},
         {"-o", "out.txt", "play.csv"},
         1,
         "rule_learn: play.csv:3: expected five values, Puck_Position,Possession,"
         "Game_Score,Game_Time,Desired_Position; found 4\n"},
        {"a value that is neither a number nor a term",
         {{"play.csv", good + "1,0,x,0,3\n"}},
         {"-o", "out.txt", "play.csv"},
         1,
         "rule_learn: play.csv:2: 'x' is neither a number nor a Game_Score term\n"},
        {"a term of another variable",
         {{"play.csv", good}, {"more.csv", "1,0,0,0,OWN\n"}},
         {"-o", "out.txt", "play.csv", "more.csv"},
         1,
         "rule_learn: more.csv:1: 'OWN' is neither a number nor a Desired_Position "
         "term (it is a Possession term)\n"},
        {"a header after a row",
         {{"play.csv",
           good + "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position\n"}},
         {"-o", "out.txt", "play.csv"},
         1,
         "rule_learn: play.csv:2: 'Puck_Position' is neither a number nor a "
         "Puck_Position term\n"},
        {"a line longer than the line reader keeps",
         {{"play.csv",
           good + "1,0,0,0," + std::string(std::size_t{1} << 20U, '0') + "3\n"}},
         {"-o", "out.txt", "play.csv"},
         1,
         "rule_learn: play.csv:2: line longer than 1048576 bytes\n"},
        {"a missing file and a folder",
         {{"play.csv", good}},
         {"-o", "out.txt", "missing.csv", "play.csv", "."},
         2,
         "rule_learn: cannot read 'missing.csv': No such file or directory\n"
         "rule_learn: cannot read '.': Is a directory\n"},
        {"an output file that is a play file",
         {{"play.csv", good}},
         {"-o", "./play.csv", "play.csv"},
         2,
         "rule_learn: cannot write './play.csv': it is a play file being read\n"},
        {"a start number that is none",
         {{"play.csv", good}},
         {"--start", "1.5", "-o", "out.txt", "play.csv"},
         2,
         "rule_learn: bad --start '1.5': a start number is a whole number from "
         "-2147483648 to 2147483647\n" +
             usage},
        {"an option of rule_eval's",
         {{"play.csv", good}},
         {"--keep", "first", "-o", "out.txt", "play.csv"},
         2,
         "rule_learn: unknown option '--keep': rule_learn knows --range, --clamp, "
         "--start, --explain, -o, --help and --version\n" +
             usage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        // Filled beforehand, so that emptying the output file too early is caught as well as
        // writing to it.
        write_file(folder.path() / "out.txt", "as it was\n");
        const In_Process_Run run =
            run_in_process(rule_learn, folder.path(), row.arguments, row.files);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_EQ(read_file(folder.path() / "out.txt"), "as it was\n");
        // Guards the case whose output is the play file itself. Each row must supply play.csv, or
        // at() throws.
        EXPECT_EQ(read_file(folder.path() / "play.csv"), row.files.at("play.csv"));
    }
}

} // namespace
