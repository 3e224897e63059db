// rule_eval in-process: its command line, points and answers, and the account
// that --explain gives.
#include "console/number_text.h"
#include "eval/rule_eval.h"
#include "expected_rules.h"
#include "in_process_run.h"
#include "reference_points.h"
#include "rules/line_reader.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>

// rule_eval in-process: its command line, the points from --at and from a
// file in their order, terms as peaks, the statuses and messages of bad
// rule files and bad points, and -o written whole or not at all.
namespace {

// Expected after the message whenever the command line itself is refused, and compared to the last
// byte. A change to the options or to the line breaks in rule_eval's usage has to be made here
// too. Faults met later, such as an unreadable file, are expected without it.
const std::string usage =
    "usage: rule_eval [--range VARIABLE=LOW:HIGH]... [--keep first|last] [--clamp] "
    "[--default VALUE] [--explain] [--score] [--at P,S,C,T]... [--points FILE] "
    "[-o FILE] FILE...\n"
    "       rule_eval --help | --version\n";

// The first line of every CSV answer, expected even when the first line of points is bad and no
// answer follows. It also serves as input: put before points, it gives a file whose header has
// five names instead of four.
const std::string header =
    "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position\n";

// SDEF OWN gives NEU for every score and time, DOFF OPP gives DOFF; with the
// default peaks NEU's rules answer 3 at their peaks and DOFF's about 5.67.
const std::map<std::string, std::string> two_passes = {
    {"rules.txt", expected_batch(0, "SDEF", "OWN", "NEU") +
                      expected_batch(12, "DOFF", "OPP", "DOFF")}};

// Runs rule_eval on the given files in a folder made for this one call, so nothing written by an
// earlier call is in the way. The folder object is gone on return: a test that looks at what was
// left behind, or runs twice over the same files, has to hold its own Scratch_Folder and call
// run_in_process itself.
In_Process_Run evaluate(const std::vector<std::string>& arguments,
                        const std::map<std::string, std::string>& files = two_passes,
                        const std::string& input = "") {
    const Scratch_Folder folder;
    return run_in_process(rule_eval, folder.path(), arguments, files, input);
}

// The --at points are answered before those of the file, though --points stands first on the
// command line. The terms come back as the numbers of their peaks: SDEF,OWN,TIE,2ND is echoed as
// 1,0,1,1 and DOFF,OPP,AHE,END as 6,2,2,3. A point that no rule covers gets nan and leaves the
// status at 0.
TEST(Rule_Eval, answers_each_point_in_order_at_after_the_file) {
    // The file puts the reader's allowances together: a byte-order mark, a header, line ends with
    // and without a carriage return, an empty line and one of blanks, blanks around values, and a
    // last line without a newline. Only the three points among them may give an answer.
    std::map<std::string, std::string> files = two_passes;
    // A byte-order mark first, as a spreadsheet on Windows saves "CSV UTF-8".
    files["points.csv"] =
        "\xEF\xBB\xBFPuck_Position,Possession,Game_Score,Game_Time\r\n"
        "1,0,0,0\r\n"
        "\n"
        "  \t\n"
        " DOFF , OPP,AHE ,END\n"
        "0,0,0,0";
    const In_Process_Run run =
        evaluate({"--points", "points.csv", "--at", "inf,-inf,nan,0",
                  "--at=SDEF,OWN,TIE,2ND", "rules.txt"},
                 files);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, header + "inf,-inf,nan,0,nan\n"
                                   "1,0,1,1,3.0000000000000004\n"
                                   "1,0,0,0,3.0000000000000004\n"
                                   "6,2,2,3,5.6663265306122454\n"
                                   "0,0,0,0,nan\n");
}

// Seven puck terms spread over 0 to 200 have their peaks 200/6 apart, so SDEF lies at
// 33.333333333333336. NEU is the middle one of the seven desired positions, so over -100 to 100
// its peak is 0, and the answer of about 6e-15 is what rounding leaves of it. The second point
// gives the peak as a number and must match the first exactly.
TEST(Rule_Eval, takes_a_term_at_its_peak_where_range_puts_it) {
    const In_Process_Run run = evaluate(
        {"--range", "Puck_Position=0:200", "--range=Desired_Position=-100:100", "--at",
         "SDEF,OWN,BEH,1ST", "--at", "33.333333333333336,0,0,0", "rules.txt"});
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, header + "33.333333333333336,0,0,0,6.337467565537358e-15\n"
                                   "33.333333333333336,0,0,0,6.337467565537358e-15\n");
}

TEST(Rule_Eval, clamps_and_defaults_as_asked) {
    struct Row {
        std::vector<std::string> options;
        std::string answers;
    };
    // The point 9,2,2,3 lies past the highest puck position, 6. Clamped, it is evaluated as DOFF
    // and answers 5.67, but is still echoed as 9. The point -9,0,0,0 clamps to DDEF, for which
    // two_passes has no rule, so it stays nan or takes the default. A default of 0 has to count as
    // given, and 1e300 shows that a default is not held to the output's range.
    const Row rows[] = {
        {{}, "9,2,2,3,nan\n-9,0,0,0,nan\n0,0,0,0,nan\n"},
        {{"--clamp"}, "9,2,2,3,5.6663265306122454\n-9,0,0,0,nan\n0,0,0,0,nan\n"},
        {{"--default", "-1"}, "9,2,2,3,-1\n-9,0,0,0,-1\n0,0,0,0,-1\n"},
        {{"--default", "0"}, "9,2,2,3,0\n-9,0,0,0,0\n0,0,0,0,0\n"},
        {{"--clamp", "--default=1e300"},
         "9,2,2,3,5.6663265306122454\n-9,0,0,0,1e+300\n0,0,0,0,1e+300\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.options));
        std::vector<std::string> arguments = row.options;
        // The second point begins with a minus sign and follows --at as an argument of its own, so
        // it has to be taken as the option's value and not as another option.
        arguments.insert(arguments.end(), {"--at", "9,2,2,3", "--at", "-9,0,0,0",
                                           "--at", "0,0,0,0", "rules.txt"});
        const In_Process_Run run = evaluate(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, header + row.answers);
    }
}

// A point of four nan values is a valid line: it is answered with nan and ends the run with status
// 0, unlike a word that is neither a number nor a term.
TEST(Rule_Eval, reads_points_from_standard_input) {
    const In_Process_Run run = evaluate({"--points", "-", "rules.txt"}, two_passes,
                                        "1,0,0,0\nnan,nan,nan,nan\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, header + "1,0,0,0,3.0000000000000004\nnan,nan,nan,nan,nan\n");
}

TEST(Rule_Eval, refuses_a_wrong_command_line_with_the_usage) {
    struct Row {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Each row must be refused before anything is written, even the CSV header. Several rows name
    // files that do not exist, such as p.csv, a and b; the complaint must still be about the
    // command line and not about reading them. A trailing comma counts as one more, empty value,
    // hence "found 5" for 1,0,0,0 with a comma after it. The rows with /dev/stdin, /dev/fd/0 and
    // /proc/self/fd/0 need standard input recognised under its other names as well as "-".
    const Row rows[] = {
        {{"--at", "1,0,0", "rules.txt"},
         "bad --at '1,0,0': expected four values, "
         "Puck_Position,Possession,Game_Score,Game_Time; found 3"},
        {{"--at", "1,0,0,0,", "rules.txt"},
         "bad --at '1,0,0,0,': expected four values, "
         "Puck_Position,Possession,Game_Score,Game_Time; found 5"},
        {{"--at", "1,0,2ND,0", "rules.txt"},
         "bad --at '1,0,2ND,0': '2ND' is neither a number nor a Game_Score term (it "
         "is a Game_Time term)"},
        {{"--at", "1,,0,0", "rules.txt"},
         "bad --at '1,,0,0': '' is neither a number nor a Possession term"},
        {{"--at", "sdef,0,0,0", "rules.txt"},
         "bad --at 'sdef,0,0,0': 'sdef' is neither a number nor a Puck_Position term"},
        {{"--at", "1e999,0,0,0", "rules.txt"},
         "bad --at '1e999,0,0,0': '1e999' is out of range (the largest is "
         "1.7976931348623157e+308)"},
        {{"--at", "0,0,1e-999,0", "rules.txt"},
         "bad --at '0,0,1e-999,0': '1e-999' is too close to zero (the smallest is "
         "5e-324)"},
        {{"--at", "SDEF,OWN,1ST,BEH", "rules.txt"},
         "bad --at 'SDEF,OWN,1ST,BEH': '1ST' is neither a number nor a Game_Score "
         "term (it is a Game_Time term)"},
        {{"--at", "SDEF,NEU,NEU,1ST", "rules.txt"},
         "bad --at 'SDEF,NEU,NEU,1ST': 'NEU' is neither a number nor a Game_Score "
         "term (it is a Puck_Position and Possession term)"},
        {{"rules.txt"}, "cannot evaluate: no point given (--at or --points)"},
        {{"--at", "0,0,0,0"}, "cannot evaluate: no rule file named"},
        {{"--points", "-", "--", "-"},
         "bad --points '-': standard input cannot hold the points and a rule file"},
        {{"--points", "a", "--points", "b", "rules.txt"},
         "bad --points 'b': --points is given already as 'a'"},
        {{"--default", "nan", "--at", "0,0,0,0", "rules.txt"},
         "bad --default 'nan': 'nan' is not finite"},
        {{"--points", "/dev/stdin", "-"},
         "bad --points '/dev/stdin': standard input cannot hold the points and a "
         "rule file"},
        {{"--points", "-", "/proc/self/fd/0"},
         "bad --points '-': standard input cannot hold the points and a rule file"},
        {{"--points=/dev/fd/0", "rules.txt", "/dev/stdin"},
         "bad --points '/dev/fd/0': standard input cannot hold the points and a rule "
         "file"},
        {{"--at"}, "no value for option '--at': --at takes P,S,C,T"},
        {{"--explain", "--at", "0,0,0,0", "-o", "why.csv", "rules.txt"},
         "bad -o 'why.csv': .csv is csv's ending, and the format asked for is "
         "explanation (.csv for csv, .txt for explanation or score)"},
        {{"--score", "--points", "p.csv", "-o", "score.csv", "rules.txt"},
         "bad -o 'score.csv': .csv is csv's ending, and the format asked for is score "
         "(.csv for csv, .txt for explanation or score)"},
        {{"--at", "0,0,0,0", "-o", "answers.fis", "rules.txt"},
         "bad -o 'answers.fis': no format has the ending .fis (.csv for csv, .txt for "
         "explanation or score)"},
        {{"--clamp=yes", "--at", "0,0,0,0", "rules.txt"},
         "bad option '--clamp=yes': --clamp takes no value"},
        {{"--score", "rules.txt"}, "cannot score: no play given (--points FILE)"},
        {{"--score", "--points", "p.csv", "--at", "0,0,0,0", "rules.txt"},
         "cannot score: --at gives no position taken; score a --points file"},
        {{"--score", "--explain", "--points", "p.csv", "rules.txt"},
         "bad option '--explain': the format score is chosen already"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const In_Process_Run run = evaluate(row.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        // The whole of the error text is compared, so a second complaint about the same command
        // line would fail the row.
        EXPECT_EQ(run.errors, "rule_eval: " + row.message + "\n" + usage);
    }
}

TEST(Rule_Eval, tells_a_bad_point_line_after_the_answers_before_it) {
    std::map<std::string, std::string> files = two_passes;
    files["points.csv"] = "1,0,0,0\n\n1,0,x,0\n6,2,2,3\n";
    const In_Process_Run run =
        evaluate({"--at", "6,2,2,3", "--points", "points.csv", "rules.txt"}, files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              header + "6,2,2,3,5.6663265306122454\n1,0,0,0,3.0000000000000004\n");
    EXPECT_EQ(
        run.errors,
        "rule_eval: points.csv:3: 'x' is neither a number nor a Game_Score term\n");
}

TEST(Rule_Eval, takes_a_header_only_on_the_first_line_that_is_not_blank) {
    const std::string names = "Puck_Position,Possession,Game_Score,Game_Time\n";
    const std::string answer = "1,0,0,0,3.0000000000000004\n";
    struct Row {
        const char* name;
        std::string points;
        std::string answers;
        std::string errors; ///< "" where the status is 0, else 1
    };
    // The first line that is not blank is a header only if it is one as a whole.
    // Puck_Position,SDEF,0,0 is therefore read as a point and refused at its first value, and
    // three names are refused for their count. Once a point or a header has been read, a line of
    // names is a bad point. Quotes around names and values are taken off, with or without a blank
    // before them.
    const Row rows[] = {
        {"after_blank_lines", "\n \t\r\n" + names + "1,0,0,0\n", answer, ""},
        {"quoted_as_spreadsheets_write_it",
         "\xEF\xBB\xBF\"Puck_Position\", "
         "\"Possession\",\"Game_Score\",\"Game_Time\"\r\n"
         "\"1\",\"0\",\"BEH\", 0\r\n",
         answer, ""},
        {"after_a_point", "1,0,0,0\n" + names, answer,
         "rule_eval: points.csv:2: 'Puck_Position' is neither a number nor a "
         "Puck_Position term\n"},
        {"twice", names + "1,0,0,0\n\n" + names, answer,
         "rule_eval: points.csv:4: 'Puck_Position' is neither a number nor a "
         "Puck_Position term\n"},
        {"a_point_after_the_first_name", "Puck_Position,SDEF,0,0\n1,0,0,0\n", "",
         "rule_eval: points.csv:1: 'Puck_Position' is neither a number nor a "
         "Puck_Position term\n"},
        {"three_names", "Puck_Position,Possession,Game_Score\n1,0,0,0\n", "",
         "rule_eval: points.csv:1: expected four values, "
         "Puck_Position,Possession,Game_Score,Game_Time; found 3\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::string> files = two_passes;
        files["points.csv"] = row.points;

        const In_Process_Run run =
            evaluate({"--points", "points.csv", "rules.txt"}, files);

        // A row with an expected message is a bad points file, which ends with status 1; a refused
        // command line ends with 2.
        EXPECT_EQ(run.status, row.errors.empty() ? 0 : 1);
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_EQ(run.output, header + row.answers);
    }
}

TEST(Rule_Eval, tells_a_point_line_too_long_to_read_whole) {
    // The strings are sized from the reader's own limit so that the telling part falls behind it.
    // Cut there, both bad lines would read as 1,0,0,0, a good point with a believable but wrong
    // answer. The message expected below spells the limit out in digits, so a new limit has to be
    // written there too.
    const std::string zeros(longest_kept_line, '0');
    struct Row {
        const char* name;
        std::string line;
    };
    // Cut where the reader stops keeping, each would read as another point.
    const Row rows[] = {
        {"a_number_past_the_cut", "1,0,0," + zeros + "1.5"},
        {"a_fifth_value_past_the_cut",
         "1,0,0,0" + std::string(longest_kept_line, ' ') + ",5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::string> files = two_passes;
        // Good points stand on both sides of the long line: the first must be answered, and the
        // third must not, since reading stops at the error.
        files["points.csv"] = "1,0,0,0\n" + row.line + "\n1,0,0,0\n";

        const In_Process_Run run =
            evaluate({"--points", "points.csv", "rules.txt"}, files);

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, header + "1,0,0,0,3.0000000000000004\n");
        EXPECT_EQ(run.errors,
                  "rule_eval: points.csv:2: line longer than 1048576 bytes\n");
    }
}

TEST(Rule_Eval, writes_an_output_file_whole_or_not_at_all) {
    // One folder serves all four runs, because each depends on what the one before left there. The
    // first run writes the input files; the later ones pass an empty map and use those same files
    // again.
    const Scratch_Folder folder;
    std::map<std::string, std::string> files = two_passes;
    files["good.csv"] = "1,0,0,0\n";
    files["bad.csv"] = "1,0,0,0\n1,0,0\n";
    const In_Process_Run bad =
        run_in_process(rule_eval, folder.path(),
                       {"--points", "bad.csv", "-o", "out.csv", "rules.txt"}, files);
    // The first line of bad.csv is good, so an answer exists by the time the second line, with
    // only three values, fails. Without -o that answer would have been printed; with it, neither
    // standard output nor out.csv may show it. The three files counted below are rules.txt,
    // good.csv and bad.csv.
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.output, "");
    EXPECT_FALSE(read_file(folder.path() / "out.csv"));
    // The answers streamed into a file beside it, which is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              3);
    const In_Process_Run good =
        run_in_process(rule_eval, folder.path(),
                       {"--points", "good.csv", "-o", "out.csv", "rules.txt"}, {});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.output, "");
    EXPECT_EQ(read_file(folder.path() / "out.csv"),
              header + "1,0,0,0,3.0000000000000004\n");
    // The same failure again, now with an out.csv in place: the earlier answers must survive it
    // unchanged, neither emptied nor cut short.
    const In_Process_Run bad_again =
        run_in_process(rule_eval, folder.path(),
                       {"--points", "bad.csv", "-o", "out.csv", "rules.txt"}, {});
    EXPECT_EQ(bad_again.status, 1);
    EXPECT_EQ(read_file(folder.path() / "out.csv"),
              header + "1,0,0,0,3.0000000000000004\n");
    // Writing the answers over a rule file would destroy the input, so it is refused with status
    // 2. The usage is not expected after this message.
    const In_Process_Run onto_rules =
        run_in_process(rule_eval, folder.path(),
                       {"--points", "good.csv", "-o", "rules.txt", "rules.txt"}, {});
    EXPECT_EQ(onto_rules.status, 2);
    EXPECT_EQ(
        onto_rules.errors,
        "rule_eval: cannot write 'rules.txt': it is a rule file being evaluated\n");
}

TEST(Rule_Eval, reads_rule_files_as_the_other_programs_do) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> files;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    const Row rows[] = {
        {"a malformed line",
         {{"rules.txt",
           expected_batch(0, "SDEF", "OWN", "NEU") + "RULE 1: nonsense\n"}},
         {"--at", "1,0,0,0", "rules.txt"},
         1,
         "rules.txt:13: expected \": IF (\" at column 7\n"},
        {"a missing file",
         two_passes,
         {"--at", "1,0,0,0", "rules.txt", "missing.txt"},
         2,
         "rule_eval: cannot read 'missing.txt': No such file or directory\n"},
        {"a missing points file",
         two_passes,
         {"--points", "missing.csv", "rules.txt"},
         2,
         "rule_eval: cannot read 'missing.csv': No such file or directory\n"},
        {"a points file that is a folder",
         two_passes,
         {"--points", ".", "rules.txt"},
         2,
         "rule_eval: cannot read '.': Is a directory\n"},
        {"an output file that is the points file",
         {{"rules.txt", two_passes.at("rules.txt")}, {"points.csv", "1,0,0,0\n"}},
         {"--points", "points.csv", "-o", "./points.csv", "rules.txt"},
         2,
         "rule_eval: cannot write './points.csv': it is the points file being read\n"},
        {"an output file in a folder that is not there",
         two_passes,
         {"--at", "1,0,0,0", "-o", "missing/answers.csv", "rules.txt"},
         2,
         "rule_eval: cannot write 'missing/answers.csv': No such file or directory\n"},
        {"an output file on a full disk, told once the answers are all written",
         two_passes,
         {"--at", "1,0,0,0", "-o", "/dev/full", "rules.txt"},
         2,
         "rule_eval: cannot write '/dev/full': No space left on device\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const In_Process_Run run = evaluate(row.arguments, row.files);
        EXPECT_EQ(run.status, row.status);
        // Standard output stays empty in all these rows, so the CSV header may not be printed
        // before the rule files and the points file have been opened.
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, row.errors);
    }
}

TEST(Rule_Eval, answers_in_the_form_the_flag_or_the_ending_chooses) {
    struct Row {
        std::vector<std::string> arguments;
        const char* output_file; ///< "" for standard output
        const char* begins;
    };
    // Without a flag the ending chooses the form, in capitals or not, and a name without an ending
    // gives CSV. With a flag, an ending that belongs to no form, such as .log, is accepted;
    // without one it is refused, as the .fis row of the usage test shows. Giving --explain twice
    // is no conflict, unlike --explain together with --score.
    const Row rows[] = {
        {{}, "", "Puck_Position,"},
        {{"--explain"}, "", "At 1,0,0,0:\n"},
        {{"--explain", "--explain"}, "", "At 1,0,0,0:\n"},
        {{"-o", "answers.csv"}, "answers.csv", "Puck_Position,"},
        {{"-o", "why.TXT"}, "why.TXT", "At 1,0,0,0:\n"},
        {{"--explain", "-o", "why.log"}, "why.log", "At 1,0,0,0:\n"},
        {{"-o", "answers"}, "answers", "Puck_Position,"},
        {{"--score"}, "", "Rows:"},
        {{"--score", "-o", "score.txt"}, "score.txt", "Rows:"},
        {{"--score", "-o", "score"}, "score", "Rows:"},
    };
    std::map<std::string, std::string> files = two_passes;
    // The fifth value is the position taken, which --score cannot do without. The other two forms
    // accept the line as well, so one file serves all the rows.
    files["point.csv"] = "1,0,0,0,3\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const Scratch_Folder folder;
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.end(), {"--points", "point.csv", "rules.txt"});

        const In_Process_Run run =
            run_in_process(rule_eval, folder.path(), arguments, files);

        EXPECT_EQ(run.status, 0) << run.errors;
        // An output file that was not written becomes an empty text here, which fails the check of
        // its beginning below with a readable message. Searching backwards from position 0 can
        // only match at the very start, so that check means "begins with".
        const std::string written =
            *row.output_file == '\0'
                ? run.output
                : read_file(folder.path() / row.output_file).value_or("");
        EXPECT_EQ(written.rfind(row.begins, 0), 0U) << written;
    }
}

TEST(Rule_Eval, reads_rules_from_standard_input) {
    // The empty map means no rule file lies in the folder, so the rules can only come from the
    // text given as standard input.
    const In_Process_Run run =
        evaluate({"--at", "1,0,0,0", "-"}, {}, expected_batch(0, "SDEF", "OWN", "NEU"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, header + "1,0,0,0,3.0000000000000004\n");
}

TEST(Rule_Eval, takes_its_own_answers_back_as_points) {
    std::map<std::string, std::string> files = two_passes;
    // An answers file has a fifth column in its header and in its lines. Without --score that
    // column must not disturb the reading, even where it holds nan, which --score would refuse.
    // What comes out has to equal what went in, byte for byte.
    files["answers.csv"] = header + "1,0,0,0,3.0000000000000004\n0,0,0,0,nan\n";
    const In_Process_Run run =
        evaluate({"--keep", "last", "--points", "answers.csv", "rules.txt"}, files);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, header + "1,0,0,0,3.0000000000000004\n0,0,0,0,nan\n");
}

TEST(Rule_Eval, scores_the_answers_against_the_positions_taken) {
    std::map<std::string, std::string> files = two_passes;
    files["play.csv"] = header + "1,0,0,0,3\n"
                                 "1,0,0,0,NEU\n"
                                 "1,0,0,0,4\n"
                                 "0,0,0,0,2\n"
                                 "6,2,2,3,DOFF\n";
    // The part of the table common to both rows. It stops before DNEU because the unanswered play
    // was taken at 2, DNEU's peak: with a default of 0 it is counted there under DDEF, and without
    // a default nowhere.
    const std::string table =
        "\n"
        "Agreement by term: a row per term of the position taken, a column per\n"
        "term whose peak lies nearest the answer.\n"
        "\n"
        "      DDEF  SDEF  DNEU  NEU   ONEU  SOFF  DOFF\n"
        "DDEF  0     0     0     0     0     0     0\n"
        "SDEF  0     0     0     0     0     0     0\n";
    struct Row {
        std::vector<std::string> options;
        std::string figures;
        std::string table_end;
    };
    // 3.0000000000000004 at SDEF OWN, 5.6663265306122454 at DOFF OPP.
    const Row rows[] = {
        {{},
         "Rows:                5\n"
         "Answered:            4\n"
         "No rule fires:       1\n"
         "  play.csv:5\n"
         "Situations covered:  24 of 252\n"
         "RMSE:                0.5271000816195298\n"
         "MAE:                 0.33341836734693875\n"
         "Largest error:       0.9999999999999996 at play.csv:4\n"
         "Terms agree:         3 of 4\n",
         "DNEU  0     0     0     0     0     0     0\n"
         "NEU   0     0     0     2     0     0     0\n"
         "ONEU  0     0     0     1     0     0     0\n"
         "SOFF  0     0     0     0     0     0     0\n"
         "DOFF  0     0     0     0     0     0     1\n"},
        {{"--default", "0"},
         "Rows:                5\n"
         "Answered:            5\n"
         "No rule fires:       1\n"
         "  play.csv:5\n"
         "Situations covered:  24 of 252\n"
         "RMSE:                1.0110724983079364\n"
         "MAE:                 0.666734693877551\n"
         "Largest error:       2 at play.csv:5\n"
         "Terms agree:         3 of 5\n",
         "DNEU  1     0     0     0     0     0     0\n"
         "NEU   0     0     0     2     0     0     0\n"
         "ONEU  0     0     0     1     0     0     0\n"
         "SOFF  0     0     0     0     0     0     0\n"
         "DOFF  0     0     0     0     0     0     1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.options));
        std::vector<std::string> arguments = row.options;
        arguments.insert(arguments.end(),
                         {"--score", "--points", "play.csv", "rules.txt"});
        const In_Process_Run run = evaluate(arguments, files);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.output, row.figures + table + row.table_end);
    }
}

TEST(Rule_Eval, scores_only_lines_that_give_the_position_taken) {
    struct Row {
        const char* play;
        std::string error;
    };
    // The position taken must be present, finite and a term of Desired_Position; a nan that would
    // pass as an input is refused here. In the first row the line before the bad one is good, yet
    // no output is expected: figures over part of a play are not told, unlike plain answers, which
    // appear up to the error.
    const Row rows[] = {
        {"1,0,0,0,3\n1,0,0,0\n",
         "play.csv:2: expected a fifth value, the Desired_Position taken, to score"},
        {"1,0,0,0,nan\n",
         "play.csv:1: the position taken, 'nan', is not a finite number"},
        {"1,0,0,0,OWN\n",
         "play.csv:1: 'OWN' is neither a number nor a Desired_Position "
         "term (it is a Possession term)"},
        {"1,0,0,0,3,3\n", "play.csv:1: expected four values, Puck_Position,Possession,"
                          "Game_Score,Game_Time; found 6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.play);
        std::map<std::string, std::string> files = two_passes;
        files["play.csv"] = row.play;
        const In_Process_Run run =
            evaluate({"--score", "--points", "play.csv", "rules.txt"}, files);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "rule_eval: " + row.error + "\n");
    }
}

} // namespace

// rule_eval --explain: the account of a point word for word where it matters
// (terms held, rules firing with their places, a nan told with its reason),
// and the rules it says fire held against a brute-force count over every
// rule of a whole base at every telling point.
namespace {

/// SDEF OWN gives NEU everywhere; b gives SDEF OWN BEH 1ST ONEU seven times
/// over, so its places are cut.
std::map<std::string, std::string> conflicting_base() {
    std::string b;
    // All seven lines state the same rule, so the account shows it once with seven places, five of
    // them listed and "+2 more". The rules are numbered 100 to 106, but places are told by file
    // and line, b:1 onwards. Against file a the rule is a conflict: the same situation with ONEU
    // instead of NEU.
    for (int line = 0; line < 7; ++line) {
        b += spelled_rule_line(100 + line, "SDEF OWN BEH 1ST", "ONEU");
    }
    return {{"a", expected_batch(0, "SDEF", "OWN", "NEU")}, {"b", b}};
}

// Adds nothing to the arguments: each caller has to pass --explain itself. The files have no
// default, because their names appear in the accounts as the places of the rules.
In_Process_Run explain(const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& files) {
    const Scratch_Folder folder;
    return run_in_process(rule_eval, folder.path(), arguments, files);
}

// At time 0.25, 1ST holds to 0.75 and 2ND to 0.25, and each rule takes the smallest degree of its
// four inputs. NEU is concluded at 0.75 and again at 0.25 but listed at 0.75: the strongest rule
// counts and strengths are not added up. In the same way, the seven copies of the ONEU rule weigh
// no more than one. Equal weights on 3 and 4 give an answer close to 3.5.
TEST(Explanation, tells_the_terms_rules_and_conclusions_behind_an_answer) {
    const In_Process_Run run =
        explain({"--explain", "--at", "SDEF,OWN,BEH,0.25", "--at", "1,0,0,1", "a", "b"},
                conflicting_base());
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "At 1,0,0,0.25:\n"
              "  Puck_Position 1: SDEF 1\n"
              "  Possession 0: OWN 1\n"
              "  Game_Score 0: BEH 1\n"
              "  Game_Time 0.25: 1ST 0.75, 2ND 0.25\n"
              "  Rules that fire:\n"
              "    SDEF OWN BEH 1ST -> NEU, strength 0.75: a:1\n"
              "    SDEF OWN BEH 1ST -> ONEU, strength 0.75: b:1 b:2 b:3 b:4 "
              "b:5 (+2 more)\n"
              "    SDEF OWN BEH 2ND -> NEU, strength 0.25: a:2\n"
              "  Conclusions: NEU 0.75, ONEU 0.75\n"
              "  Desired_Position: 3.500051698670605\n"
              "\n"
              "At 1,0,0,1:\n"
              "  Puck_Position 1: SDEF 1\n"
              "  Possession 0: OWN 1\n"
              "  Game_Score 0: BEH 1\n"
              "  Game_Time 1: 2ND 1\n"
              "  Rules that fire:\n"
              "    SDEF OWN BEH 2ND -> NEU, strength 1: a:2\n"
              "  Conclusions: NEU 1\n"
              "  Desired_Position: 3.0000000000000004\n");
    // A conflict's conclusions come in menu order, whichever file is read
    // first, as rule_check lists them.
    const In_Process_Run reversed =
        explain({"--explain", "--at", "SDEF,OWN,BEH,0.25", "--at", "1,0,0,1", "b", "a"},
                conflicting_base());
    EXPECT_EQ(reversed.output, run.output);
}

TEST(Explanation, says_why_no_rule_fires_and_what_counts_for_nothing) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string account;
    };
    // A nan input lets every term of its variable through, so rules for all four times fire at
    // 0.5, the strength the puck position leaves them. The score 2.000002 is past its range but
    // still holds AHE, being short of that term's foot, so it is not blamed; only inputs that hold
    // no term are. It lies 0.000002 from the peak, more than the tolerance, so its degree is
    // 0.999998 and not 1.
    const Row rows[] = {
        {"a nan input, which counts for nothing",
         {"--at", "0.5,0,0,nan"},
         "At 0.5,0,0,nan:\n"
         "  Puck_Position 0.5: DDEF 0.5, SDEF 0.5\n"
         "  Possession 0: OWN 1\n"
         "  Game_Score 0: BEH 1\n"
         "  Game_Time nan: every term at nan, which counts for nothing\n"
         "  Rules that fire:\n"
         "    SDEF OWN BEH 1ST -> NEU, strength 0.5: a:1\n"
         "    SDEF OWN BEH 1ST -> ONEU, strength 0.5: b:1 b:2 b:3 b:4 b:5 (+2 more)\n"
         "    SDEF OWN BEH 2ND -> NEU, strength 0.5: a:2\n"
         "    SDEF OWN BEH 3RD -> NEU, strength 0.5: a:3\n"
         "    SDEF OWN BEH END -> NEU, strength 0.5: a:4\n"
         "  Conclusions: NEU 0.5, ONEU 0.5\n"
         "  Desired_Position: 3.4998319731156973\n"},
        {"no rule for what holds",
         {"--at", "DDEF,OWN,BEH,0.5"},
         "At 0,0,0,0.5:\n"
         "  Puck_Position 0: DDEF 1\n"
         "  Possession 0: OWN 1\n"
         "  Game_Score 0: BEH 1\n"
         "  Game_Time 0.5: 1ST 0.5, 2ND 0.5\n"
         "  No rule fires: no rule for the situations that hold here.\n"
         "    DDEF OWN BEH 1ST\n"
         "    DDEF OWN BEH 2ND\n"
         "  Desired_Position: nan\n"},
        {"inputs beyond their ranges",
         {"--at", "1,-inf,2.000002,9"},
         "At 1,-inf,2.000002,9:\n"
         "  Puck_Position 1: SDEF 1\n"
         "  Possession -inf: no term holds\n"
         "  Game_Score 2.000002: AHE 0.9999980000000002\n"
         "  Game_Time 9: no term holds\n"
         "  No rule fires: an input holds no term.\n"
         "    Possession -inf is beyond its range 0 to 2; --clamp would take it at 0\n"
         "    Game_Time 9 is beyond its range 0 to 3; --clamp would take it at 3\n"
         "  Desired_Position: nan\n"},
        {"every input nan, with a default",
         {"--default", "-1", "--at", "nan,nan,nan,nan"},
         "At nan,nan,nan,nan:\n"
         "  Puck_Position nan: every term at nan, which counts for nothing\n"
         "  Possession nan: every term at nan, which counts for nothing\n"
         "  Game_Score nan: every term at nan, which counts for nothing\n"
         "  Game_Time nan: every term at nan, which counts for nothing\n"
         "  No rule fires: every input is nan.\n"
         "  Desired_Position: -1 (--default)\n"},
        {"clamped into a situation without a rule",
         {"--clamp", "--at", "-3,0,0,0"},
         "At -3,0,0,0:\n"
         "  Puck_Position -3, taken as 0: DDEF 1\n"
         "  Possession 0: OWN 1\n"
         "  Game_Score 0: BEH 1\n"
         "  Game_Time 0: 1ST 1\n"
         "  No rule fires: no rule for the situations that hold here.\n"
         "    DDEF OWN BEH 1ST\n"
         "  Desired_Position: nan\n"},
        {"a conflict settled by --keep",
         {"--keep", "first", "--at", "1,0,0,0"},
         "At 1,0,0,0:\n"
         "  Puck_Position 1: SDEF 1\n"
         "  Possession 0: OWN 1\n"
         "  Game_Score 0: BEH 1\n"
         "  Game_Time 0: 1ST 1\n"
         "  Rules that fire:\n"
         "    SDEF OWN BEH 1ST -> NEU, strength 1: a:1\n"
         "  Conclusions: NEU 1\n"
         "  Desired_Position: 3.0000000000000004\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments = row.arguments;
        // File a comes before b, which is what makes --keep first settle the conflict for NEU and
        // drop ONEU from the account.
        arguments.insert(arguments.end(), {"--explain", "a", "b"});
        const In_Process_Run run = explain(arguments, conflicting_base());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.output, row.account);
    }
}

// The brute force: every rule of the base, its strength the smallest of its
// four degrees (NaN passed over), each degree worked out here from the
// triangles' corners, with fuzzylite's tolerance of 1e-6.

constexpr double tolerance = 1e-6;

// NaN is handed back as NaN and not as 0, because the caller has to tell an input that counts for
// nothing from a term that does not hold. A result can fall slightly below 0 when x lies outside a
// foot by less than the tolerance; the caller's test for a positive strength drops it.
double degree(const Triangle& triangle, double x) {
    if (std::isnan(x)) {
        return x;
    }
    // Equality is tested first because the difference of two equal infinities is NaN, which would
    // never come out as near.
    const auto near = [](double a, double b) {
        return a == b || std::abs(a - b) < tolerance;
    };
    if ((x < triangle.left_foot && !near(x, triangle.left_foot)) ||
        (x > triangle.right_foot && !near(x, triangle.right_foot))) {
        return 0.0;
    }
    // Has to come before the slopes. If a foot coincides with the peak, an x on that side has by
    // now returned either 0 or 1, so the division by their distance, which would be zero, is never
    // reached.
    if (near(x, triangle.peak)) {
        return 1.0;
    }
    // For 1ST, with its peak at 0 and right foot at 1, a time of 0.25 gives (1 - 0.25) / (1 - 0) =
    // 0.75.
    return x < triangle.peak
               ? (x - triangle.left_foot) / (triangle.peak - triangle.left_foot)
               : (triangle.right_foot - x) / (triangle.right_foot - triangle.peak);
}

struct Base_Rule {
    Situation situation;
    Term desired;
};

/// The rules whole_base() writes, each once, conflicts kept.
std::vector<Base_Rule> whole_base_rules() {
    std::vector<Base_Rule> rules;
    // These rules are built from the list of passes and not from the text that whole_base_file()
    // writes, so an error in how rule_eval reads that text cannot creep into the expected result
    // as well.
    for (const Rule& rule : rule_base_of(whole_base()).distinct_rules()) {
        rules.push_back({situation_of(rule), rule.term(conclusion)});
    }
    return rules;
}

// The same base as text for rule_eval to read. Both functions start from whole_base(), so the
// expected and the explained rules stay in step when a pass changes.
std::string whole_base_file() {
    std::string text;
    std::int32_t number = 0;
    for (const Pass& pass : whole_base()) {
        text += expected_batch(
            number,
            std::string(
                term_name(Variable::Puck_Position, static_cast<Term_Code>(pass.puck))),
            std::string(term_name(Variable::Possession,
                                  static_cast<Term_Code>(pass.possession))),
            std::string(term_name(conclusion, static_cast<Term_Code>(pass.desired))));
        // One pass becomes twelve rules, three scores by four times, so stepping by 12 keeps the
        // rule numbers of successive passes from overlapping.
        number += 12;
    }
    return text;
}

/// "SITUATION -> TERM" and its strength, for each rule that fires at `point`.
std::map<std::string, double> firing_by_brute_force(const Controller& controller,
                                                    const std::vector<Base_Rule>& rules,
                                                    Inputs point, bool clamp) {
    // Works on the function's own copy of the point, so the caller's stays as given. An infinite
    // input moves to the end of its range, while NaN has no nearest end and is left to be passed
    // over.
    if (clamp) {
        for (std::size_t place = 0; place < point.size(); ++place) {
            const Variable input = premises.at(place);
            if (!std::isnan(point[place])) {
                point[place] =
                    std::min(std::max(point[place], controller.lowest(input)),
                             controller.highest(input));
            }
        }
    }
    std::map<std::string, double> firing;
    for (const Base_Rule& rule : rules) {
        // NaN stands for "no degree seen yet", so the first number replaces it whatever its size.
        double strength = std::nan("");
        for (std::size_t place = 0; place < point.size(); ++place) {
            const double held = degree(
                controller.terms_of(premises.at(place)).at(rule.situation[place]),
                point[place]);
            // A NaN degree compares false and so never displaces a number, wherever it stands
            // among the four. Degrees of 0.5, 1, 1 and NaN give 0.5; only four NaN inputs leave
            // the strength NaN.
            strength = std::isnan(strength) || held < strength ? held : strength;
        }
        // NaN fails the first comparison, so a point of NaN alone fires nothing. A strength under
        // the tolerance, such as 0.0000005, counts as zero and the rule as not firing.
        if (strength > 0.0 && !(std::abs(strength) < tolerance)) {
            // The key is spelled exactly like the start of a rule's line in the account, so the
            // two maps can be compared directly. Conflicting rules share a situation but differ in
            // their conclusion, so neither overwrites the other.
            firing[situation_terms(rule.situation) + " -> " +
                   std::string(term_text(conclusion, rule.desired))] = strength;
        }
    }
    return firing;
}

/// The same, as each account in `text` tells it.
std::vector<std::map<std::string, double>>
firing_as_explained(const std::string& text) {
    std::vector<std::map<std::string, double>> accounts;
    std::istringstream lines(text);
    std::string line;
    const std::string strength = ", strength ";
    while (std::getline(lines, line)) {
        if (line.rfind("At ", 0) == 0) {
            // An account is opened for each point even if no rule line follows, so a point where
            // nothing fires leaves an empty map and the list stays in step with the points.
            accounts.emplace_back();
        } else if (line.rfind("    ", 0) == 0 &&
                   line.find(" -> ") != std::string::npos) {
            // The arrow tested above separates rules from the other lines indented by four spaces,
            // such as the situations listed when no rule fires. In "    SDEF OWN BEH 1ST -> NEU,
            // strength 0.75: a:1" the strength label starts at 27, so the key is the 23 characters
            // from 4 on. The search for the colon starts at the label, and the first one found
            // ends the number; the colons in the places come later.
            const std::size_t at = line.find(strength);
            const std::size_t colon = line.find(':', at);
            accounts.back()[line.substr(4, at - 4)] =
                number_from_text(
                    line.substr(at + strength.size(), colon - at - strength.size()))
                    .value();
        }
    }
    return accounts;
}

TEST(Explanation, names_exactly_the_rules_that_fire_at_every_telling_point) {
    Controller controller;
    // Built without any range setting, as the runs below are given no --range; the brute force and
    // rule_eval therefore work from the same default triangles.
    controller.terms = membership_functions({});
    const std::vector<Inputs> points = reference_points(controller);
    std::string csv;
    for (const Inputs& point : points) {
        csv += number_text(point[0]) + "," + number_text(point[1]) + "," +
               number_text(point[2]) + "," + number_text(point[3]) + "\n";
    }
    const std::vector<Base_Rule> rules = whole_base_rules();
    // Both ways are needed, as a point beyond a range may fire nothing as given and yet fire rules
    // once it is moved to the end of the range.
    for (const bool clamp : {false, true}) {
        SCOPED_TRACE(clamp ? "clamped" : "as given");
        std::vector<std::string> arguments = {"--explain", "--points", "points.csv",
                                              "rules.txt"};
        if (clamp) {
            // The option ends up behind the rule file's name, so this also relies on options being
            // accepted after file names.
            arguments.emplace_back("--clamp");
        }
        const In_Process_Run run =
            explain(arguments, {{"rules.txt", whole_base_file()}, {"points.csv", csv}});
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<std::map<std::string, double>> accounts =
            firing_as_explained(run.output);
        // Stops the test here if an account is lost or split, since the loop below pairs accounts
        // with points by position alone.
        ASSERT_EQ(accounts.size(), points.size());
        std::size_t fired = 0;
        for (std::size_t at = 0; at < points.size(); ++at) {
            SCOPED_TRACE(point_text(points[at]));
            const std::map<std::string, double> expected =
                firing_by_brute_force(controller, rules, points[at], clamp);
            // The maps are compared as gtest prints them, so a mismatch shows both lists of rules
            // in full, and strengths count as equal when their printed digits are.
            ASSERT_EQ(testing::PrintToString(accounts[at]),
                      testing::PrintToString(expected));
            fired += expected.empty() ? 0 : 1;
        }
        // Two empty maps agree as well, so matching alone would prove little if hardly any point
        // fired a rule. This count, and the one below for points where none fires, make sure both
        // kinds of account were really compared.
        EXPECT_GT(fired, 1000U);
        // Clamped, every point of the whole base fires, but none of NaN alone.
        if (!clamp) {
            EXPECT_GT(points.size() - fired, 100U);
        }
    }
}

} // namespace
