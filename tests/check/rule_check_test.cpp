// The checker over small rule bases: its summary, grid, listings, messages
// and exit status.
#include "check/rule_check.h"

#include "expected_rules.h"
#include "in_process_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <sstream>

namespace {

// Runs rule_check inside the test process over small rule files and compares its status and its
// text with expectations written out in full. The helpers build rule files and pieces of the
// expected report; the tables `checks` and `echoes` join them into cases, and the tests walk the
// tables. A report is expected as the summary, then the grid, then the listings of conflicts and
// reused numbers where there are some. Namespace-scope constants are built from top to bottom, so
// a string or grid must stand above the table that uses it.
std::string summary(int rules, int files, int covered, int conflicts, int repeated,
                    int reused, int malformed) {
    return "Rules read:                        " + std::to_string(rules) +
           "\nFiles:                             " + std::to_string(files) +
           "\nSituations covered:                " + std::to_string(covered) +
           " of 252\nConflicting situations:            " + std::to_string(conflicts) +
           "\nRules repeated word for word:      " + std::to_string(repeated) +
           "\nRule numbers used more than once:  " + std::to_string(reused) +
           "\nMalformed lines:                   " + std::to_string(malformed) + "\n";
}

// The grids are spelled out, not rebuilt with the report's own layout, so
// that a fault in the layout cannot hide in the expected text as well.
const std::string empty_grid = R"(
Coverage: a row per Puck_Position and Possession, a column per Game_Score
and Game_Time. A cell is the Desired_Position the rules give, "." where
no rule does, "!" where rules disagree.

Game_Score:  BEH                  TIE                  AHE
Game_Time:   1ST  2ND  3RD  END   1ST  2ND  3RD  END   1ST  2ND  3RD  END
DDEF  OWN    .    .    .    .     .    .    .    .     .    .    .    .
DDEF  NEU    .    .    .    .     .    .    .    .     .    .    .    .
DDEF  OPP    .    .    .    .     .    .    .    .     .    .    .    .

SDEF  OWN    .    .    .    .     .    .    .    .     .    .    .    .
SDEF  NEU    .    .    .    .     .    .    .    .     .    .    .    .
SDEF  OPP    .    .    .    .     .    .    .    .     .    .    .    .

DNEU  OWN    .    .    .    .     .    .    .    .     .    .    .    .
DNEU  NEU    .    .    .    .     .    .    .    .     .    .    .    .
DNEU  OPP    .    .    .    .     .    .    .    .     .    .    .    .

NEU   OWN    .    .    .    .     .    .    .    .     .    .    .    .
NEU   NEU    .    .    .    .     .    .    .    .     .    .    .    .
NEU   OPP    .    .    .    .     .    .    .    .     .    .    .    .

ONEU  OWN    .    .    .    .     .    .    .    .     .    .    .    .
ONEU  NEU    .    .    .    .     .    .    .    .     .    .    .    .
ONEU  OPP    .    .    .    .     .    .    .    .     .    .    .    .

SOFF  OWN    .    .    .    .     .    .    .    .     .    .    .    .
SOFF  NEU    .    .    .    .     .    .    .    .     .    .    .    .
SOFF  OPP    .    .    .    .     .    .    .    .     .    .    .    .

DOFF  OWN    .    .    .    .     .    .    .    .     .    .    .    .
DOFF  NEU    .    .    .    .     .    .    .    .     .    .    .    .
DOFF  OPP    .    .    .    .     .    .    .    .     .    .    .    .
)";

// Each cell repeats its row's Puck_Position, because whole_rule_base() gives each puck its own
// name as the Desired_Position. A cell is four characters and a blank, with one more blank between
// scores, so NEU is followed by two blanks where DDEF has one.
const std::string whole_grid = R"(
Coverage: a row per Puck_Position and Possession, a column per Game_Score
and Game_Time. A cell is the Desired_Position the rules give, "." where
no rule does, "!" where rules disagree.

Game_Score:  BEH                  TIE                  AHE
Game_Time:   1ST  2ND  3RD  END   1ST  2ND  3RD  END   1ST  2ND  3RD  END
DDEF  OWN    DDEF DDEF DDEF DDEF  DDEF DDEF DDEF DDEF  DDEF DDEF DDEF DDEF
DDEF  NEU    DDEF DDEF DDEF DDEF  DDEF DDEF DDEF DDEF  DDEF DDEF DDEF DDEF
DDEF  OPP    DDEF DDEF DDEF DDEF  DDEF DDEF DDEF DDEF  DDEF DDEF DDEF DDEF

SDEF  OWN    SDEF SDEF SDEF SDEF  SDEF SDEF SDEF SDEF  SDEF SDEF SDEF SDEF
SDEF  NEU    SDEF SDEF SDEF SDEF  SDEF SDEF SDEF SDEF  SDEF SDEF SDEF SDEF
SDEF  OPP    SDEF SDEF SDEF SDEF  SDEF SDEF SDEF SDEF  SDEF SDEF SDEF SDEF

DNEU  OWN    DNEU DNEU DNEU DNEU  DNEU DNEU DNEU DNEU  DNEU DNEU DNEU DNEU
DNEU  NEU    DNEU DNEU DNEU DNEU  DNEU DNEU DNEU DNEU  DNEU DNEU DNEU DNEU
DNEU  OPP    DNEU DNEU DNEU DNEU  DNEU DNEU DNEU DNEU  DNEU DNEU DNEU DNEU

NEU   OWN    NEU  NEU  NEU  NEU   NEU  NEU  NEU  NEU   NEU  NEU  NEU  NEU
NEU   NEU    NEU  NEU  NEU  NEU   NEU  NEU  NEU  NEU   NEU  NEU  NEU  NEU
NEU   OPP    NEU  NEU  NEU  NEU   NEU  NEU  NEU  NEU   NEU  NEU  NEU  NEU

ONEU  OWN    ONEU ONEU ONEU ONEU  ONEU ONEU ONEU ONEU  ONEU ONEU ONEU ONEU
ONEU  NEU    ONEU ONEU ONEU ONEU  ONEU ONEU ONEU ONEU  ONEU ONEU ONEU ONEU
ONEU  OPP    ONEU ONEU ONEU ONEU  ONEU ONEU ONEU ONEU  ONEU ONEU ONEU ONEU

SOFF  OWN    SOFF SOFF SOFF SOFF  SOFF SOFF SOFF SOFF  SOFF SOFF SOFF SOFF
SOFF  NEU    SOFF SOFF SOFF SOFF  SOFF SOFF SOFF SOFF  SOFF SOFF SOFF SOFF
SOFF  OPP    SOFF SOFF SOFF SOFF  SOFF SOFF SOFF SOFF  SOFF SOFF SOFF SOFF

DOFF  OWN    DOFF DOFF DOFF DOFF  DOFF DOFF DOFF DOFF  DOFF DOFF DOFF DOFF
DOFF  NEU    DOFF DOFF DOFF DOFF  DOFF DOFF DOFF DOFF  DOFF DOFF DOFF DOFF
DOFF  OPP    DOFF DOFF DOFF DOFF  DOFF DOFF DOFF DOFF  DOFF DOFF DOFF DOFF
)";

// The empty grid with the given rows, each replacing the row of its label.
std::string grid(const std::vector<std::string>& rows = {}) {
    // The rows are put into a copy, so the constant stays empty for the other cases.
    std::string text = empty_grid;
    // The search for three blanks starts two past the first blank, so that the padding after a
    // short name is not taken for the label's end. In "NEU   OWN    NEU" the first blank is at 3,
    // the search starts at 5 and finds the blanks at 9, which leaves "NEU   OWN".
    for (const std::string& row : rows) {
        // The label is the Puck_Position and Possession, up to the first cell.
        const std::string label = row.substr(0, row.find("   ", row.find(' ') + 2));
        // The line feed in front ties the label to the start of a line, and the + 1 steps over it.
        // A label that is not in the grid gives npos, which the + 1 wraps to 0, so a misspelt row
        // ends up as a stray row at the very top and the comparison shows it.
        const std::size_t start = text.find("\n" + label + " ") + 1;
        // The replaced span stops short of the line feed, so a row must not bring one of its own.
        text.replace(start, text.find('\n', start) - start, row);
    }
    // Without rows this is the grid of a base that covers nothing, as empty_file expects.
    return text;
}

// Replaces a whole line of the grid, so its blanks count as much as its terms.
const std::string sdef_own_neu =
    "SDEF  OWN    NEU  NEU  NEU  NEU   NEU  NEU  NEU  NEU   NEU  NEU  NEU  NEU";

const std::string sdef_own = expected_batch(0, "SDEF", "OWN", "NEU");

// Each Puck_Position and Possession in turn, the Desired_Position its puck's.
std::string whole_rule_base() {
    const char* const pucks[] = {"DDEF", "SDEF", "DNEU", "NEU", "ONEU", "SOFF", "DOFF"};
    std::string rules;
    std::int32_t first = 0;
    for (const char* puck : pucks) {
        for (const char* possession : {"OWN", "NEU", "OPP"}) {
            rules += expected_batch(first, puck, possession, puck);
            // The numbers run on from batch to batch: 7 pucks by 3 possessions make 21 batches of
            // 12, numbered 0 to 251. No number is used twice, and the case can expect 252 rules in
            // 252 situations.
            first += 12;
        }
    }
    return rules;
}

// Expects the clash of sdef_own in file a with a batch for the same situations in file b that says
// DOFF. Both batches start at 0, so a situation has the same line and number in either file: the
// fifth, TIE 1ST, is RULE 4 at a:5 and at b:5.
std::string conflict_listing() {
    const char* const scores[] = {"BEH", "TIE", "AHE"};
    const char* const times[] = {"1ST", "2ND", "3RD", "END"};
    std::string text;
    int line = 1;
    // Scores outside and times inside is the order of the rules within a batch. With the loops
    // swapped, the situations would be paired with the wrong lines and numbers.
    for (const char* score : scores) {
        for (const char* time : times) {
            const std::string n = std::to_string(line);
            const std::string number = std::to_string(line - 1);
            text.append("\nConflict in SDEF OWN ")
                .append(score)
                .append(" ")
                .append(time);
            text.append(":\na:").append(n).append(": RULE ").append(number);
            text.append(" -> NEU\nb:").append(n).append(": RULE ").append(number);
            text.append(" -> DOFF\n");
            ++line;
        }
    }
    return text;
}

// The reuse of the numbers 0 to 11, each on the line after its number in
// every file; `places` names the places from the lines of the number's first
// three copies in a file.
template <typename Places> std::string reused_numbers(Places places) {
    std::string text = "\nRule numbers used more than once:\n";
    for (int line = 1; line <= 12; ++line) {
        // Copies of a batch in one file lie twelve lines apart, so for RULE 0 `places` is given 1,
        // 13 and 25. A case with fewer copies ignores the lines it has no use for.
        text += "RULE " + std::to_string(line - 1) + ", " +
                places(std::to_string(line), std::to_string(line + 12),
                       std::to_string(line + 24)) +
                "\n";
    }
    return text;
}

// One run and all it must produce. `files` maps a file's name to its content, and `input` is the
// text for standard input. As the last member, with an initializer, `input` can be left out of a
// row and is then empty.
struct Check {
    const char* name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> files;
    std::string output;
    std::string errors;
    int status;
    std::string input{};
};

// The rule for SDEF OWN BEH 1ST -> NEU, numbered `number`.
std::string first_line(std::int32_t number) {
    const std::string batch = expected_batch(number, "SDEF", "OWN", "NEU");
    // The + 1 keeps the line feed, so that results can be joined into a file: first_line(5) +
    // first_line(3) is two whole lines.
    return batch.substr(0, batch.find('\n') + 1);
}

const std::string malformed_file =
    first_line(0) +
    "RULE 1: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score IS "
    "BEH) AND (Game_Time IS 2ND) THEN (Desired_Position IS NEU);   \n"
    "RULE 2: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score IS "
    "BEH) AND (Game_Time IS 3RD) THEN (Desired_Position IS NEU)\n"
    "\n"
    "RULE 4: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score IS "
    "TIE) AND (Game_Time IS 1ST) THEN (Desired_Position IS XYZ);\n"
    "RULE 5: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score IS "
    "2ND) AND (Game_Time IS 2ND) THEN (Desired_Position IS NEU);\n"
    "RULES 6: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score IS "
    "TIE) AND (Game_Time IS 3RD) THEN (Desired_Position IS NEU);\n";

// 167 batches, some 230 KB, with a line of 100,000 bytes after RULE 1000: lines
// run across every boundary between the reader's blocks.
std::string file_across_reads() {
    std::string text;
    // The batches say the same thing under new numbers: 167 x 12 = 2004 rules in 12 situations, so
    // 1992 are repeats and no number is reused.
    for (std::int32_t batch = 0; batch < 167; ++batch) {
        text += expected_batch(12 * batch, "SDEF", "OWN", "NEU");
        // Batch 83 holds the rules 996 to 1007, so RULE 1000 is in the text from this turn on.
        if (batch == 83) {
            const std::size_t line_1000 = text.find("RULE 1000:");
            text.insert(text.find('\n', line_1000) + 1,
                        std::string(100000, 'x') + "\n");
        }
    }
    return text;
}

std::string with_crlf(const std::string& lines) {
    std::string text;
    for (const char c : lines) {
        // The single character is made a string to give both branches a common type.
        text += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return text;
}

const Check checks[] = {
    {"empty_file", {"a"}, {{"a", ""}}, summary(0, 1, 0, 0, 0, 0, 0) + grid(), "", 0},
    {"one_batch",
     {"a"},
     {{"a", sdef_own}},
     summary(12, 1, 12, 0, 0, 0, 0) + grid({sdef_own_neu}),
     "",
     0},
    {"whole_rule_base",
     {"a"},
     {{"a", whole_rule_base()}},
     summary(252, 1, 252, 0, 0, 0, 0) + whole_grid,
     "",
     0},
    {"contradicting_batches",
     {"a", "b"},
     {{"a", sdef_own}, {"b", expected_batch(0, "SDEF", "OWN", "DOFF")}},
     summary(24, 2, 12, 12, 0, 12, 0) +
         grid({"SDEF  OWN    !    !    !    !     !    !    !    !     !    !    !    "
               "!"}) +
         conflict_listing() +
         reused_numbers(
             [](const std::string& line, const std::string&, const std::string&) {
                 // Each number stands once in each file, on the same line, so the later lines go
                 // unused: RULE 0 gives "2 times: a:1 b:1".
                 return "2 times: a:" + line + " b:" + line;
             }),
     "",
     1},
    {"repeated_batch",
     {"a"},
     {{"a", sdef_own + expected_batch(12, "SDEF", "OWN", "NEU")}},
     summary(24, 1, 12, 0, 12, 0, 0) + grid({sdef_own_neu}),
     "",
     0},
    {"number_reused_more_than_is_listed",
     {"a", "-"},
     {{"a", sdef_own + sdef_own + sdef_own}},
     summary(72, 2, 12, 0, 60, 12, 0) + grid({sdef_own_neu}) +
         reused_numbers([](const std::string& line, const std::string& second,
                           const std::string& third) {
             // Three copies in a and three on standard input make six uses, of which five are
             // listed and the last is only counted: RULE 0 gives "a:1 a:13 a:25 <stdin>:1
             // <stdin>:13 (+1 more)". The 72 rules cover 12 situations, which leaves 60 repeats.
             return "6 times: a:" + line + " a:" + second + " a:" + third +
                    " <stdin>:" + line + " <stdin>:" + second + " (+1 more)";
         }),
     "",
     0,
     sdef_own + sdef_own + sdef_own},
    {"numbers_out_of_order",
     {"a"},
     {{"a", first_line(5) + first_line(3) + first_line(4) + first_line(3)}},
     summary(4, 1, 1, 0, 3, 1, 0) +
         grid({"SDEF  OWN    NEU  .    .    .     .    .    .    .     .    .    .    "
               "."}) +
         "\nRule numbers used more than once:\nRULE 3, 2 times: a:2 a:4\n",
     "",
     0},
    {"malformed_lines",
     {"a"},
     {{"a", malformed_file}},
     summary(1, 1, 1, 0, 0, 0, 6) + grid({"SDEF  OWN    NEU  .    .    .     .    .    "
                                          ".    .     .    .    .    ."}),
     "a:2: trailing blanks after the rule at column 138\n"
     "a:3: expected \");\" at column 136\n"
     "a:4: empty line\n"
     "a:5: Desired_Position has no term \"XYZ\" at column 133\n"
     "a:6: Game_Score has no term \"2ND\" at column 79 (it is a Game_Time term)\n"
     "a:7: expected \"RULE \" at column 1\n",
     1},
    {"windows_line_ends_and_no_final_line_end",
     {"a"},
     {{"a", with_crlf(sdef_own).substr(0, with_crlf(sdef_own).size() - 2)}},
     summary(12, 1, 12, 0, 0, 0, 0) + grid({sdef_own_neu}),
     "",
     0},
    {"a_byte_order_mark_at_the_start_of_each_file_only",
     {"a", "b"},
     {{"a", "\xEF\xBB\xBF" + with_crlf(sdef_own)},
      {"b", "\xEF\xBB\xBF" + first_line(100) + "\xEF\xBB\xBF" + first_line(101)}},
     summary(13, 2, 12, 0, 1, 0, 1) + grid({sdef_own_neu}),
     "b:2: expected \"RULE \" at column 1\n",
     1},
    {"lines_across_reads",
     {"a"},
     {{"a", file_across_reads()}},
     summary(2004, 1, 12, 0, 1992, 0, 1) + grid({sdef_own_neu}),
     "a:1002: expected \"RULE \" at column 1\n",
     1},
    {"missing_situations_of_a_whole_base",
     {"--missing", "a"},
     {{"a", whole_rule_base()}},
     "",
     "",
     0},
    {"file_that_cannot_be_read",
     {"a", "nope"},
     {{"a", sdef_own}},
     "",
     "rule_check: cannot read 'nope': No such file or directory\n",
     2},
    {"folder_given_as_a_file",
     {"--", "."},
     {},
     "",
     "rule_check: cannot read '.': Is a directory\n",
     2},
    // Each file that cannot be read is named, in order; a readable one's
    // malformed lines are still told, but there is no report.
    {"files_that_cannot_be_read",
     {"nope", "a", "."},
     {{"a", "\n" + sdef_own}},
     "",
     "rule_check: cannot read 'nope': No such file or directory\n"
     "a:1: empty line\n"
     "rule_check: cannot read '.': Is a directory\n",
     2},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Check.
// Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Check& check, std::ostream* out) {
    *out << check.name;
}

// Carries no state of its own; it only ties the parameter type to the suite name.
class Rule_Check : public testing::TestWithParam<Check> {};

TEST_P(Rule_Check, reports_on_its_rule_base) {
    const Check& check = GetParam();
    const Scratch_Folder folder;
    // The folder is declared first, so it outlives the run that uses its path.
    const In_Process_Run run = run_in_process(
        rule_check, folder.path(), check.arguments, check.files, check.input);

    // These are expectations, not assertions, so a wrong status does not hide the text that
    // explains it.
    EXPECT_EQ(run.status, check.status);
    EXPECT_EQ(run.output, check.output);
    EXPECT_EQ(run.errors, check.errors);
}

INSTANTIATE_TEST_SUITE_P(Rule_Bases, Rule_Check, testing::ValuesIn(checks),
                         [](const testing::TestParamInfo<Check>& info) {
                             // The case's name becomes part of the test's name, so it must be
                             // unique within the table and hold only letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

// A plain TEST can share the name Rule_Check, because the parameterized suite is registered under
// its prefix as Rule_Bases/Rule_Check.
TEST(Rule_Check, lists_the_situations_no_rule_covers_in_order) {
    const Scratch_Folder folder;
    const In_Process_Run run = run_in_process(rule_check, folder.path(),
                                              {"--missing", "a"}, {{"a", sdef_own}});

    // Gaps in the coverage do not count against a base: most situations are missing here, and the
    // status is still that of a sound one.
    EXPECT_EQ(run.status, exit_code(Exit_Status::sound));

    std::string expected;
    for (const char* puck : {"DDEF", "SDEF", "DNEU", "NEU", "ONEU", "SOFF", "DOFF"}) {
        for (const char* possession : {"OWN", "NEU", "OPP"}) {
            for (const char* score : {"BEH", "TIE", "AHE"}) {
                for (const char* time : {"1ST", "2ND", "3RD", "END"}) {
                    // The one batch covers SDEF OWN at every score and time, so those 12 are left
                    // out and 252 - 12 = 240 lines remain. Building a std::string makes this a
                    // comparison of text, not of pointers.
                    if (std::string(puck) + possession != "SDEFOWN") {
                        expected += std::string(puck) + " " + possession + " " + score +
                                    " " + time + "\n";
                    }
                }
            }
        }
    }
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(run.errors, "");
}

// A line for SDEF OWN BEH 1ST -> NEU with `term` as its Puck_Position term,
// which stands at column 30.
std::string line_with_puck_term(const std::string& term) {
    // The first SDEF in the line is the Puck_Position term. Only those four characters are
    // replaced, however long `term` is, so the columns up to 30 stay as they were.
    std::string line = first_line(0);
    return line.replace(line.find("SDEF"), 4, term);
}

// There is no field for standard output: these cases are held to their messages and status alone.
struct Echo {
    const char* name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> files;
    std::string errors;
    int status;
};

// 1,048,576 bytes, the limit that line_longer_than_kept expects to be named. Used as a term, it
// takes the line over that limit by the rest of the rule's text.
const std::string long_text(std::size_t{1} << 20U, 'n');
/// As long as a line may be and still be read.
const std::string long_term(std::size_t{1} << 19U, 'n');

// A doubled backslash in an expected message stands for visible characters, while a single \x1b in
// a name or file is the byte itself. A line feed is shown as \n, other control bytes and invalid
// UTF-8 as \x and two digits, and a single quote as \'. Long text is cut after 80 bytes, with the
// "..." outside the closing quote. A hex escape in C++ takes in every hex digit that follows, so
// the character after one must not be 0 to 9 or a to f.
const Echo echoes[] = {
    {"control_bytes_in_a_name_that_cannot_be_read",
     {"no\x1b[31m\a\nfile"},
     {},
     "rule_check: cannot read 'no\\x1b[31m\\x07\\nfile': No such file or directory\n",
     2},
    {"control_bytes_in_the_name_of_a_malformed_line",
     {"a\x1b]0;x\a"},
     {{"a\x1b]0;x\a", "\n"}},
     "a\\x1b]0;x\\x07:1: empty line\n",
     1},
    {"megabyte_long_name",
     {long_text},
     {},
     "rule_check: cannot read '" + std::string(80, 'n') + "'...: File name too long\n",
     2},
    {"invalid_utf8_in_a_name",
     {"bad\xff\xc0\xafname"},
     {},
     "rule_check: cannot read 'bad\\xff\\xc0\\xafname': No such file or directory\n",
     2},
    {"quote_in_a_name",
     {"it's"},
     {},
     "rule_check: cannot read 'it\\'s': No such file or directory\n",
     2},
    {"control_bytes_in_an_option",
     {"--\x1b[2J"},
     {},
     "rule_check: unknown option '--\\x1b[2J': rule_check knows --missing, --help "
     "and --version\nusage: rule_check [--missing] FILE...\n"
     "       rule_check --help | --version\n",
     2},
    {"huge_term",
     {"a"},
     {{"a", line_with_puck_term(long_term)}},
     "a:1: Puck_Position has no term \"" + std::string(80, 'n') +
         "\"... at column 30\n",
     1},
    {"quote_in_a_term",
     {"a"},
     {{"a", line_with_puck_term("SD\"EF")}},
     "a:1: Puck_Position has no term \"SD\" at column 30\n",
     1},
    {"huge_rule_number",
     {"a"},
     {{"a", "RULE " + std::string(std::size_t{1} << 19U, '9') + ": IF\n"}},
     "a:1: rule number \"" + std::string(80, '9') +
         "\"... is out of range at column 6\n",
     1},
    // Its end may never come: the rest of the file is not read, the next
    // file is.
    {"line_longer_than_kept",
     {"a", "b"},
     {{"a", line_with_puck_term(long_text) + "\n\n"}, {"b", "\n"}},
     "a:1: line longer than 1048576 bytes; the rest of the file is not read\nb:1: "
     "empty line\n",
     1},
};

// Control bytes would steer the terminal, and a line as long as the input
// would bury the rest.
void expect_shaped_lines(const std::string& errors) {
    // Leaves room for an echo of 80 bytes and the words around it, yet is far below the 524,288
    // bytes of the shorter long input.
    constexpr std::size_t longest_message = 400;
    std::size_t line_start = 0;
    for (std::size_t at = 0; at < errors.size(); ++at) {
        // Plain char may be signed; without the cast, a byte from 0x80 up could be negative and
        // fail the test against 0x20.
        const auto byte = static_cast<unsigned char>(errors[at]);
        if (byte == '\n') {
            // `at` is on the line feed, so the difference is the line's length without it.
            EXPECT_LE(at - line_start, longest_message);
            line_start = at + 1;
        } else {
            // Bytes from 0x80 up pass here; it is the comparison with the expected text that holds
            // them to their escaped form. int{byte} prints the number instead of the character.
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7F)
                << "byte " << int{byte} << " at " << at;
        }
    }
}

TEST(Rule_Check, shows_what_it_echoes_safely_and_cut_short) {
    for (const Echo& echo : echoes) {
        // The cases share one test, so the trace is what tells which of them failed.
        SCOPED_TRACE(echo.name);
        const Scratch_Folder folder;
        const In_Process_Run run =
            run_in_process(rule_check, folder.path(), echo.arguments, echo.files);

        EXPECT_EQ(run.status, echo.status);

        EXPECT_EQ(run.errors, echo.errors);
        // Guards the table too: if an expected message held a raw control byte, the comparison
        // above could pass, but this would not.
        expect_shaped_lines(run.errors);
    }
}

} // namespace
