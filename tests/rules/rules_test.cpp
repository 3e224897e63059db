// The rules layer in-process: the vocabulary, the rule line, the batch and its
// rule file, lines read from a file, and numbers used more than once.
#include "expected_rules.h"
#include "rules/line_reader.h"
#include "rules/rule_batch_writer.h"
#include "rules/rule_line.h"
#include "rules/rule_numbers.h"
#include "rules/rule_vocabulary.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The vocabulary: codes to terms, and the ranges the menus check against.
namespace {

// A term is found by variable and code together, since codes overlap: 2 is NEU for Possession but
// AHE for Game_Score. These codes are what Rule_Choice takes further down, while a Rule holds
// places from 0.
TEST(Rule_Vocabulary, names_the_terms_of_each_variable) {
    struct Row {
        Variable variable;
        Term_Code code;
        std::string_view term;
    };
    const Row rows[] = {
        // "NEU" belongs to three variables.
        {Variable::Possession, 2, "NEU"},
        {Variable::Puck_Position, 4, "NEU"},
        {Variable::Desired_Position, 4, "NEU"},
        // Score and time count from 0.
        {Variable::Game_Score, 0, "BEH"},
        {Variable::Game_Score, 2, "AHE"},
        {Variable::Game_Time, 0, "1ST"},
        {Variable::Game_Time, 3, "END"},
        {Variable::Puck_Position, 1, "DDEF"},
        {Variable::Puck_Position, 7, "DOFF"},
        {Variable::Possession, 3, "OPP"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(term_name(row.variable, row.code), row.term)
            << variable_name(row.variable) << " code " << row.code;
    }
}

// Code 4, for instance, must read NEU for both, so the same seven codes serve for where the puck
// is and where to go.
TEST(Rule_Vocabulary, desired_position_repeats_puck_position) {
    for (Term_Code code = 1; code <= 7; ++code) {
        EXPECT_EQ(term_name(Variable::Desired_Position, code),
                  term_name(Variable::Puck_Position, code))
            << "code " << code;
    }
}

// The first and last codes are both valid, so Possession with 1 to 3 has three terms and Game_Time
// with 0 to 3 has four. A term added to a variable moves its last code and must be entered here.
TEST(Rule_Vocabulary, gives_each_variable_its_range) {
    struct Row {
        Variable variable;
        std::string_view name;
        Term_Code first;
        Term_Code last;
    };
    const Row rows[] = {
        {Variable::Puck_Position, "Puck_Position", 1, 7},
        {Variable::Possession, "Possession", 1, 3},
        {Variable::Game_Score, "Game_Score", 0, 2},
        {Variable::Game_Time, "Game_Time", 0, 3},
        {Variable::Desired_Position, "Desired_Position", 1, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(variable_name(row.variable), row.name);
        EXPECT_EQ(first_code(row.variable), row.first);
        EXPECT_EQ(last_code(row.variable), row.last);
        EXPECT_THROW(term_name(row.variable, row.last + 1), std::out_of_range);
        // Where the first code is 0 there is nothing below it to ask for. The other variables must
        // refuse 0 instead of treating codes as places from 0.
        if (row.first > 0) {
            EXPECT_THROW(term_name(row.variable, row.first - 1), std::out_of_range);
        }
    }
}

} // namespace

// The rule line: written byte for byte, read back exactly, and every way a
// line can be malformed named with its column.
namespace {

// Used for the limits of rule numbers, both in single lines and in batches that run past the
// largest number and carry on from the smallest.
constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();

// Rule files are compared as bytes, so spacing, capitals and the final line end all count. The
// negative rows show the sign directly before the digits, down to the smallest number, whose
// digits alone would not fit the type.
TEST(Rule_Line, is_written_byte_for_byte) {
    struct Row {
        std::int32_t number;
        Term game_score;
        Term game_time;
        const char* line;
    };
    const Row rows[] = {
        {0, 0, 0,
         "RULE 0: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score "
         "IS BEH) AND (Game_Time IS 1ST) THEN (Desired_Position IS NEU);\n"},
        {1, 0, 1,
         "RULE 1: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score "
         "IS BEH) AND (Game_Time IS 2ND) THEN (Desired_Position IS NEU);\n"},
        {11, 2, 3,
         "RULE 11: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score "
         "IS AHE) AND (Game_Time IS END) THEN (Desired_Position IS NEU);\n"},
        {-2, 1, 2,
         "RULE -2: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score "
         "IS TIE) AND (Game_Time IS 3RD) THEN (Desired_Position IS NEU);\n"},
        {smallest, 0, 0,
         "RULE -2147483648: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND "
         "(Game_Score IS BEH) AND (Game_Time IS 1ST) THEN (Desired_Position IS "
         "NEU);\n"},
    };
    for (const Row& row : rows) {
        // Text put in beforehand shows that the writer adds to the string, so several rules can be
        // gathered in one.
        std::string line = "kept|";
        // SDEF, OWN and NEU by their places from 0.
        format_rule_line(line, {row.number, {1, 0, row.game_score, row.game_time, 3}});
        EXPECT_EQ(line, std::string("kept|") + row.line) << "rule " << row.number;
    }
}

// Nothing may be lost between writing and parsing, whichever terms meet: 1764 combinations, each
// with five numbers. The numbers include a negative one and both limits, where the range check of
// the parser must still accept.
TEST(Rule_Line, reads_back_every_line_it_writes) {
    for (const std::int32_t number : {0, -2, 12, largest, smallest}) {
        for (Term puck = 0; puck < 7; ++puck) {
            for (Term possession = 0; possession < 3; ++possession) {
                for (Term score = 0; score < 3; ++score) {
                    for (Term time = 0; time < 4; ++time) {
                        for (Term desired = 0; desired < 7; ++desired) {
                            const Rule rule{number,
                                            {puck, possession, score, time, desired}};
                            std::string line;
                            format_rule_line(line, rule);
                            // The writer ends a line with a line end; the parser is given the line
                            // alone, as Line_Reader hands lines on.
                            line.pop_back(); // the line end
                            const Parsed_Rule_Line parsed = parse_rule_line(line);
                            // Stops the test before an absent rule is dereferenced, and shows the
                            // parser's own message.
                            ASSERT_TRUE(parsed.rule) << line << ": " << parsed.error;
                            EXPECT_EQ(parsed.rule->number, number);
                            ASSERT_EQ(parsed.rule->terms, rule.terms) << line;
                        }
                    }
                }
            }
        }
    }
}

// Line_Reader splits at the LF, so a file with CR LF ends leaves a CR on each line. It must not be
// reported as text after the rule.
TEST(Rule_Line, accepts_a_windows_line_end) {
    const Parsed_Rule_Line parsed = parse_rule_line(
        "RULE 7: IF (Puck_Position IS DOFF) AND (Possession IS OPP) AND (Game_Score IS "
        "AHE) AND (Game_Time IS END) THEN (Desired_Position IS DDEF);\r");
    ASSERT_TRUE(parsed.rule) << parsed.error;
    EXPECT_EQ(parsed.rule->number, 7);
}

// Each row breaks a line at one place and gives the whole message, column included. A number must
// be spelled as the writer would spell it, so 007 and -0 are refused though they have a value, and
// 2147483648 is one past the largest.
TEST(Rule_Line, names_what_is_wrong_with_a_malformed_line) {
    // Ends with the closing parenthesis at column 58. That parenthesis already belongs to the
    // joining piece ") AND (", which is why a wrong joining word is reported there and not at the
    // word itself.
    const std::string head =
        "RULE 0: IF (Puck_Position IS SDEF) AND (Possession IS OWN)";
    // The row with OR drops the first four characters, " AND", and keeps the space before the
    // parenthesis. Changing the length of either part moves the columns 58, 136 and 138 in the
    // rows.
    const std::string tail = " AND (Game_Score IS BEH) AND (Game_Time IS 1ST) THEN "
                             "(Desired_Position IS NEU);";
    struct Row {
        std::string line;
        std::string error;
    };
    // A term of another variable gets a hint naming its owner, as for 1ST and OWN, while XYZ
    // belongs to none and gets no hint. A lone CR counts as an empty line because the CR is part
    // of the line end.
    const Row rows[] = {
        {"", "empty line"},
        {"\r", "empty line"},
        {"RULES 0: IF", "expected \"RULE \" at column 1"},
        {"rule 0: IF", "expected \"RULE \" at column 1"},
        {"RULE : IF", "expected a rule number at column 6"},
        {"RULE +3: IF", "expected a rule number at column 6"},
        {"RULE 007: IF", "rule number \"007\" is not in plain decimal at column 6"},
        {"RULE -0: IF", "rule number \"-0\" is not in plain decimal at column 6"},
        {"RULE 2147483648: IF",
         "rule number \"2147483648\" is out of range at column 6"},
        {"RULE 0 IF (Puck", "expected \": IF (\" at column 7"},
        {"RULE 0: IF (Puck_Position IS XYZ)",
         "Puck_Position has no term \"XYZ\" at column 30"},
        {"RULE 0: IF (Puck_Position IS 1ST)",
         "Puck_Position has no term \"1ST\" at column 30 (it is a Game_Time term)"},
        {"RULE 0: IF (Puck_Position IS OWN)",
         "Puck_Position has no term \"OWN\" at column 30 (it is a Possession term)"},
        {"RULE 0: IF (Puck_Position IS )",
         "expected a Puck_Position term at column 30"},
        {"RULE 0: IF (Possession IS OWN)", "expected \"Puck_Position\" at column 13"},
        {"RULE 0: IF (Puck_Position is SDEF)", "expected \" IS \" at column 26"},
        {head + " OR" + tail.substr(4), "expected \") AND (\" at column 58"},
        {head + tail.substr(0, tail.size() - 1), "expected \");\" at column 136"},
        {head + tail + "  ", "trailing blanks after the rule at column 138"},
        {head + tail + " RULE 1", "unexpected text after the rule at column 138"},
    };
    for (const Row& row : rows) {
        const Parsed_Rule_Line parsed = parse_rule_line(row.line);
        EXPECT_FALSE(parsed.rule) << row.line;
        EXPECT_EQ(parsed.error, row.error) << row.line;
    }
}

} // namespace

// The batch's numbering and order, and the rule file's append, open and
// write failures.
namespace {

// One choice of puck, possession and desired position becomes twelve rules, one for each of 3
// scores and 4 times, with the time changing fastest. The caller's number is moved on to the first
// one unused.
TEST(Rule_Batch, numbers_twelve_rules_in_score_then_time_order) {
    struct Row {
        std::int32_t first;
        std::int32_t next;
    };
    // From largest - 7, eight rules reach the largest number and four more take smallest to
    // smallest + 3, so the next is smallest + 4. The step past the largest must wrap without
    // signed overflow.
    const Row rows[] = {
        {0, 12},
        {-2, 10},
        {largest - 7, smallest + 4}, // runs on past the largest number
        {smallest, smallest + 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("first rule " + std::to_string(row.first));
        const Scratch_Folder folder;
        const auto path = folder.path() / "rules.txt";
        Rule_File_Opening opening = open_rule_file(path.string());
        ASSERT_TRUE(opening.file) << opening.error.message();
        std::int32_t rule_number = row.first;

        // The result is an error code, so false means that the write succeeded. The choice is
        // given in vocabulary codes: 7, 3, 1 are DOFF, OPP and DDEF.
        EXPECT_FALSE(write_rule_batch(*opening.file, {7, 3, 1}, rule_number));

        EXPECT_EQ(rule_number, row.next);
        EXPECT_EQ(read_file(path), expected_batch(row.first, "DOFF", "OPP", "DDEF"));
    }
}

// The file is opened anew for each batch and must never be emptied, not even of a line that is no
// rule.
TEST(Rule_Batch, appends_after_earlier_lines) {
    const Scratch_Folder folder;
    const auto path = folder.path() / "rules.txt";
    const std::string earlier = expected_batch(0, "DDEF", "OWN", "DDEF") + "by hand\n";
    write_file(path, earlier);

    // Kept outside the loop so that the second batch goes on from 12.
    std::int32_t rule_number = 0;
    for (const Rule_Choice& choice : {Rule_Choice{2, 1, 4}, Rule_Choice{3, 2, 5}}) {
        Rule_File_Opening opening = open_rule_file(path.string());
        ASSERT_TRUE(opening.file) << opening.error.message();
        EXPECT_FALSE(write_rule_batch(*opening.file, choice, rule_number));
    }

    EXPECT_EQ(read_file(path), earlier + expected_batch(0, "SDEF", "OWN", "NEU") +
                                   expected_batch(12, "DNEU", "NEU", "ONEU"));
}

// A file replaced (mv new rules.txt) or deleted while the user answers the
// menus: the batch goes to the file the name names when it is written.
TEST(Rule_Batch, goes_to_the_file_its_name_names_when_written) {
    struct Row {
        const char* name;
        bool replaced; ///< else deleted
    };
    for (const Row& row : {Row{"replaced", true}, Row{"deleted", false}}) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        const auto path = folder.path() / "rules.txt";
        write_file(path, "old\n");
        Rule_File_Opening opening = open_rule_file(path.string());
        ASSERT_TRUE(opening.file) << opening.error.message();
        // The change comes after the opening and before the write, which is the moment under test.
        // A descriptor held since the opening would still lead to the old file, which no longer
        // has a name, and the batch would be lost with it.
        if (row.replaced) {
            write_file(folder.path() / "new", "new\n");
            std::filesystem::rename(folder.path() / "new", path);
        } else {
            std::filesystem::remove(path);
        }
        std::int32_t rule_number = 0;

        EXPECT_FALSE(write_rule_batch(*opening.file, {2, 1, 4}, rule_number));

        // After a replacement the batch follows the new content; after a deletion the file is made
        // again and holds the batch alone. The old line must be in neither.
        EXPECT_EQ(read_file(path), (row.replaced ? "new\n" : "") +
                                       expected_batch(0, "SDEF", "OWN", "NEU"));
    }
}

// A FIFO is written as any writer writes one: the batch waits for a reader,
// who sees the end of the file after it.
TEST(Rule_Batch, reaches_the_reader_of_a_fifo) {
    const Scratch_Folder folder;
    const auto path = folder.path() / "rules.fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // No reader exists yet, so the opening must not wait for one, or the test would hang here.
    Rule_File_Opening opening = open_rule_file(path.string());
    ASSERT_TRUE(opening.file) << opening.error.message();
    std::optional<std::string> read;
    // Started before the write because the write waits for a reader; both ends have to be open at
    // once.
    std::thread reader([&] { read = read_file(path); });
    std::int32_t rule_number = 0;

    EXPECT_FALSE(write_rule_batch(*opening.file, {2, 1, 4}, rule_number));

    // Joining comes before the result is looked at, as the thread writes to it. The reader
    // finishes only when no writer holds the FIFO, and the opening is still alive here, so the
    // batch must have closed its end by itself.
    reader.join();
    EXPECT_EQ(read, expected_batch(0, "SDEF", "OWN", "NEU"));
}

// A batch never glues its first rule onto a line someone left unfinished.
TEST(Rule_Batch, starts_on_a_line_of_its_own) {
    struct Row {
        const char* label;
        std::string earlier;
        std::string separator;
    };
    const std::string batch = expected_batch(0, "SDEF", "OWN", "NEU");
    // A rule here has 137 characters before its line end, so cutting at 100 leaves the first one
    // unfinished. A lone CR does not end a line; the added LF completes it.
    const Row rows[] = {
        {"new file", "", ""},
        {"whole lines", batch, ""},
        {"an unfinished rule", batch.substr(0, 100), "\n"},
        {"a hand-edited last line", "RULE 5: by hand", "\n"},
        {"a lone CR", "RULE 5: by hand\r", "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Scratch_Folder folder;
        const auto path = folder.path() / "rules.txt";
        // For the first row the file is not there at all, so the opening or the write has to
        // create it.
        if (!row.earlier.empty()) {
            write_file(path, row.earlier);
        }
        Rule_File_Opening opening = open_rule_file(path.string());
        ASSERT_TRUE(opening.file) << opening.error.message();
        std::int32_t rule_number = 0;

        EXPECT_FALSE(write_rule_batch(*opening.file, {2, 1, 4}, rule_number));

        EXPECT_EQ(read_file(path), row.earlier + row.separator + batch);
    }
}

// A refusal gives no file and an error whose message says why, and it leaves nothing behind on the
// disk.
TEST(Rule_File, refuses_a_name_it_cannot_open) {
    struct Row {
        const char* label;
        std::string name;
        std::string error;
    };
    const Scratch_Folder folder;
    const std::string missing_folder =
        (folder.path() / "missing" / "rules.txt").string();
    // The name up to the NUL is usable by itself. Passed on as a C string, the full name would be
    // cut to it and the wrong file created.
    const std::string cut_at_nul = (folder.path() / "cut").string();
    // The NUL is added as a string of one character, since a literal would end at it and the rest
    // would be dropped. The last row is one byte over the limit of 79.
    const Row rows[] = {
        {"missing folder", missing_folder, "No such file or directory"},
        {"a folder", folder.path().string(), "Is a directory"},
        {"NUL in the name", cut_at_nul + std::string(1, '\0') + "rest",
         "Invalid argument"},
        {"80 bytes", std::string(80, 'n'), "file name longer than 79 bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Rule_File_Opening opening = open_rule_file(row.name);

        EXPECT_FALSE(opening.file);
        EXPECT_EQ(opening.error.message(), row.error);
    }
    // Neither the shortened name nor the one of 80 bytes may have been created on the way to the
    // error.
    EXPECT_FALSE(std::filesystem::exists(cut_at_nul));
    EXPECT_FALSE(std::filesystem::exists(std::string(80, 'n')));
}

// On Linux this device opens normally and fails each write for lack of space, so the error has to
// come from the write and not from the opening.
TEST(Rule_File, reports_a_write_that_fails) {
    Rule_File_Opening opening = open_rule_file("/dev/full");
    std::int32_t rule_number = 0;

    ASSERT_TRUE(opening.file) << opening.error.message();
    EXPECT_EQ(write_rule_batch(*opening.file, {2, 1, 4}, rule_number),
              std::make_error_code(std::errc::no_space_on_device));
    // The number moves on by twelve even when the batch could not be written, so a later batch
    // does not take these numbers again.
    EXPECT_EQ(rule_number, 12);
}

// Twelve on from largest - 5: six numbers up to the largest, then six from the smallest, which
// leaves smallest + 6. This has to match the wrap in write_rule_batch.
TEST(Rule_Batch, skipping_one_moves_the_number_on_as_writing_it_would) {
    std::int32_t rule_number = largest - 5;
    skip_rule_batch(rule_number);
    EXPECT_EQ(rule_number, smallest + 6);
}

} // namespace

// Splitting a file into lines: lines across reads, a line too long to keep
// whole, a last line without its line end, and a byte-order mark.
namespace {

// Closes the file when its owner goes out of scope and fails the test if closing does. unique_ptr
// does not call it for a null pointer.
struct File_Closer {
    void operator()(std::FILE* file) const { EXPECT_EQ(std::fclose(file), 0); }
};

using File = std::unique_ptr<std::FILE, File_Closer>;

// Puts the text in a temporary file that vanishes when closed, and returns it ready to read from
// the start.
File file_holding(const std::string& text) {
    File file(std::tmpfile());
    // Expect and not assert, because an assertion returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file.get()), text.size());
    // Also flushes the buffered text. Line_Reader reads through the descriptor and would otherwise
    // miss what is still in the buffer, or start at the end.
    std::rewind(file.get());
    return file;
}

// Each row lists what next() must hand on, then end. Up to longest_kept_line bytes a line is
// whole; one byte more gives too_long with the first longest_kept_line bytes, and nothing after it
// is read as a line.
TEST(Line_Reader, hands_on_each_line_and_stops_at_one_too_long_to_keep) {
    const std::string kept_whole(longest_kept_line, 'k');
    const std::string too_long(3 * longest_kept_line + 5, 'x');
    const std::string mark = "\xEF\xBB\xBF";
    struct Row {
        const char* name;
        std::string text;
        /// The lines handed on; one longer than longest_kept_line is to be
        /// told too long, cut, and be the last.
        std::vector<std::string> lines;
    };
    // A mark is dropped only at the very start of the file; on the second line it is ordinary
    // text. A mark alone gives no line, but a mark and a line end give one empty line. A last line
    // counts without its line end.
    const Row rows[] = {
        {"lines_and_a_last_without_its_end", "first\n\nlast", {"first", "", "last"}},
        // Read in several blocks, a line of exactly the length kept is whole.
        {"a_line_as_long_as_kept",
         kept_whole + "\n" + kept_whole,
         {kept_whole, kept_whole}},
        {"a_line_too_long_and_what_follows",
         "first\n" + too_long + "\nlast\n",
         {"first", too_long}},
        {"one_byte_too_long_without_its_end", kept_whole + "k", {kept_whole + "k"}},
        {"one_byte_too_long", kept_whole + "k\nlast\n", {kept_whole + "k"}},
        {"a_mark_before_the_first_line",
         mark + "first\n" + mark + "\n",
         {"first", mark}},
        {"only_a_mark", mark, {}},
        {"a_mark_and_a_line_end", mark + "\n", {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const File file = file_holding(row.text);
        // The file is declared before the reader and so outlives it, keeping the descriptor open
        // while it is in use.
        Line_Reader reader(fileno(file.get()));
        std::string_view line;

        for (const std::string& expected : row.lines) {
            ASSERT_EQ(reader.next(line), expected.size() > longest_kept_line
                                             ? Line_Read::too_long
                                             : Line_Read::line);
            // Sizes first, so that a failure does not print megabytes.
            ASSERT_EQ(line.size(), std::min(expected.size(), longest_kept_line));
            // Compared inside EXPECT_TRUE so that a mismatch prints no long text. A line too long
            // is held to the start of the expected one.
            EXPECT_TRUE(line == std::string_view(expected).substr(0, line.size()));
        }
        // After too_long this holds even where "last" follows in the file: the reader does not
        // look for the next line.
        EXPECT_EQ(reader.next(line), Line_Read::end);
        EXPECT_EQ(reader.error(), 0);
        // A line too long is told without reading on to its end: that may
        // never come.
        if (!row.lines.empty() && row.lines.back() == too_long) {
            // Moving by 0 from the current position just tells how far the file was read. The long
            // line takes more than three times the kept length, so staying under twice that shows
            // its end was not sought.
            EXPECT_LT(lseek(fileno(file.get()), 0, SEEK_CUR),
                      static_cast<off_t>(2 * longest_kept_line));
        }
    }
}

} // namespace

// The numbers used more than once, held to a plain count of every place, on
// rule bases whose runs of numbers overlap in every way: batches numbered on,
// restarted, repeated across files, and numbers at random.
namespace {

/// Every place of every number, kept whole.
using Plain_Count = std::map<std::int32_t, std::vector<Rule_Place>>;

// Turns the result into text so that the two sides compare in one step and a failure shows the
// lines that differ. Number 5 with a count of 2, places 0/1 and 1/3 and the last at 1/3 gives "5
// x2: 0/1 1/3 last 1/3".
std::string text_of(const std::map<std::int32_t, Uses>& reused) {
    std::string text;
    for (const auto& [number, uses] : reused) {
        text += std::to_string(number) + " x" + std::to_string(uses.count) + ":";
        for (const Rule_Place& place : uses.places) {
            text += " " + std::to_string(place.file) + "/" + std::to_string(place.line);
        }
        text += " last " + std::to_string(uses.last.file) + "/" +
                std::to_string(uses.last.line) + "\n";
    }
    return text;
}

// Builds the expected answer: numbers with a single place are left out, and the others pass all
// their places to Uses in the order they were counted, so the last one added is the last in the
// files.
std::map<std::int32_t, Uses> reused_in(const Plain_Count& count) {
    std::map<std::int32_t, Uses> reused;
    for (const auto& [number, places] : count) {
        if (places.size() > 1) {
            for (const Rule_Place& place : places) {
                reused[number].add(place);
            }
        }
    }
    return reused;
}

// Rule_Numbers and the plain count get the same places in the same order, and must then agree on
// which numbers are reused, how often and where.
TEST(Rule_Numbers, finds_every_reuse_a_plain_count_finds) {
    struct Row {
        const char* name;
        int files;
        int lines;
        /// The chance that a line numbers on from the one before.
        double numbering_on;
        // With 0 the number drawn is always 0, so that row uses it 100 times. INT32_MAX stands for
        // the full range.
        std::int32_t spread; ///< numbers drawn from [-spread, spread]
    };
    const Row rows[] = {
        {"batches_numbered_on", 2, 400, 0.95, 30},
        {"numbers_at_random", 3, 300, 0.0, 100},
        {"one_number_everywhere", 2, 50, 0.0, 0},
        {"long_runs_that_overlap", 4, 200, 0.99, 10},
        {"extreme_numbers", 1, 100, 0.5, INT32_MAX},
    };
    // The same cases every run.
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp)
    std::mt19937 random(20261215);
    // The rows share one generator, so adding or moving a row changes the numbers drawn in those
    // after it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rule_Numbers numbers;
        Plain_Count count;
        // Negating INT32_MAX gives one more than INT32_MIN, so the full range needs its lower end
        // named to include the smallest number.
        std::uniform_int_distribution<std::int32_t> fresh(
            row.spread == INT32_MAX ? INT32_MIN : -row.spread, row.spread);
        std::bernoulli_distribution goes_on(row.numbering_on);
        for (int file = 0; file < row.files; ++file) {
            std::int32_t number = fresh(random);
            for (int line = 1; line <= row.lines; ++line) {
                // The check against INT32_MAX keeps the addition from overflowing; at the largest
                // number a new one is drawn instead. This runs for the first line too, so a file
                // may start one past the number drawn for it.
                number =
                    goes_on(random) && number < INT32_MAX ? number + 1 : fresh(random);
                // Files count from 0 and lines from 1. Places are added in rising order, file by
                // file.
                const Rule_Place place{static_cast<std::size_t>(file),
                                       static_cast<std::uint64_t>(line), number};
                numbers.add(place);
                count[number].push_back(place);
            }
        }

        EXPECT_EQ(text_of(numbers.reused()), text_of(reused_in(count)));
    }
}

} // namespace
