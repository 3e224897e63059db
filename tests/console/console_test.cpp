// The console layer in-process: outside text shown in messages, the command
// line every program reads, and numbers as text.
#include "console/command_line.h"
#include "console/number_text.h"
#include "console/output_format.h"
#include "console/shown_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

// Showing outside text in messages: what is escaped, what is kept, and where
// a long text is cut.
namespace {

// One text together with what both functions must make of it. The name only labels a failure
// through SCOPED_TRACE, so a failing row can be told from its neighbours.
struct Shown_Case {
    const char* name;
    // A std::string and not a C string, because a row may hold a NUL byte. The controls row passes
    // its length, 15, so that the \0 and the e after it are part of the text.
    std::string text;
    std::string quoted; ///< in_quotes(text) between '' marks
    // Expected from shown(text), which adds no marks. It therefore leaves a ' alone, but still
    // doubles a backslash as in_quotes() does.
    std::string shown;
};

// Repeats a whole string, which the std::string fill constructor cannot do. It is needed for
// escapes: \x07 is four characters for one byte, so 80 of them make 320 characters. A count of
// zero or less gives an empty string.
std::string repeated(const std::string& text, int count) {
    std::string repeats;
    for (int time = 0; time < count; ++time) {
        repeats += text;
    }
    return repeats;
}

// These three lengths sit around the cut at 80 bytes. With the two bytes of é, 78 + 2 = 80 still
// fits whole, while 79 + 2 = 81 does not, and the cut then falls before é, leaving 79 bytes and no
// half sequence. They must stay defined above the cases table, which reads them while it is itself
// initialized.
const std::string a78(78, 'a');
const std::string a79(79, 'a');
const std::string a80(80, 'a');

// The expected texts are mostly raw strings, so a \x1b in them is four visible characters, while
// the same spelling in an ordinary literal is one byte. Bytes that do not form valid UTF-8 are
// expected one by one as escapes, never dropped or replaced.
const Shown_Case cases[] = {
    {"plain", "rules.txt", "'rules.txt'", "rules.txt"},
    {"controls", std::string("a\tb\nc\rd\x1b[0m\a\x7f\0e", 15),
     R"('a\tb\nc\rd\x1b[0m\x07\x7f\x00e')", R"(a\tb\nc\rd\x1b[0m\x07\x7f\x00e)"},
    // Only in_quotes() has a mark to escape.
    {"backslash_and_quote", R"(it's C:\x)", R"('it\'s C:\\x')", R"(it's C:\\x)"},
    {"utf8_kept", "Zoë € 𝄞 \xc2\xa0", "'Zoë € 𝄞 \xc2\xa0'", "Zoë € 𝄞 \xc2\xa0"},
    // U+009B and U+0085 steer some terminals as ESC [ and a line end do.
    {"c1_controls", "\xc2\x9b\xc2\x85", R"('\xc2\x9b\xc2\x85')", R"(\xc2\x9b\xc2\x85)"},
    // Bidirectional controls would make a message read other than it is.
    {"bidi_controls",
     {'a', '\xe2', '\x80', '\xae', 'b', '\xe2', '\x81', '\xa6', 'c', '\xe2', '\x80',
      '\x8f'},
     R"('a\xe2\x80\xaeb\xe2\x81\xa6c\xe2\x80\x8f')",
     R"(a\xe2\x80\xaeb\xe2\x81\xa6c\xe2\x80\x8f)"},
    {"invalid_bytes", "\xff\x80x", R"('\xff\x80x')", R"(\xff\x80x)"},
    {"overlong_sequences", "\xc0\xaf\xe0\x80\xaf", R"('\xc0\xaf\xe0\x80\xaf')",
     R"(\xc0\xaf\xe0\x80\xaf)"},
    {"surrogate_and_beyond_u10ffff", "\xed\xa0\x80\xf4\x90\x80\x80",
     R"('\xed\xa0\x80\xf4\x90\x80\x80')", R"(\xed\xa0\x80\xf4\x90\x80\x80)"},
    {"sequence_cut_by_the_text_end", "x\xe2\x82", R"('x\xe2\x82')", R"(x\xe2\x82)"},
    {"eighty_bytes_whole", a80, "'" + a80 + "'", a80},
    {"eighty_one_bytes_cut", a80 + "b", "'" + a80 + "'...", a80 + "..."},
    {"cut_before_a_sequence", a79 + "é", "'" + a79 + "'...", a79 + "..."},
    {"sequence_ending_at_the_cut", a78 + "é", "'" + a78 + "é'", a78 + "é"},
    // The cut counts bytes of the text, not of its escapes.
    {"escapes_cut_by_their_bytes", std::string(81, '\a'),
     "'" + repeated(R"(\x07)", 80) + "'...", repeated(R"(\x07)", 80) + "..."},
};

TEST(Shown_Text, escapes_and_cuts_outside_text) {
    for (const Shown_Case& shown_case : cases) {
        SCOPED_TRACE(shown_case.name);
        // Given a std::string, std::quoted would be found instead.
        const std::string_view text = shown_case.text;
        EXPECT_EQ(in_quotes(text), shown_case.quoted);
        EXPECT_EQ(shown(text), shown_case.shown);
    }
}

// Only the mark in use needs escaping: with " as the mark, an inner " gets a backslash and the
// apostrophe in it's stays bare, the reverse of the default.
TEST(Shown_Text, escapes_the_mark_it_is_given) {
    EXPECT_EQ(in_quotes("say \"NEU\"", '"'), "\"say \\\"NEU\\\"\"");
    EXPECT_EQ(in_quotes("it's", '"'), "\"it's\"");
}

} // namespace

// The command line every program reads: --help and --version win over
// anything, "--" ends the options, and each wrong argument is named; and the
// format that -o's ending or a flag chooses.
namespace {

// A command line and everything reading it must give. Where help or version is expected, the error
// is expected empty, even if a wrong argument came first.
struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool takes_files;
    // For a faulty line these are the files met up to the fault: a, --size keeps a, while --size,
    // x, a keeps none, as reading files ends at the bad x. A word refused because no file is taken
    // is still listed.
    std::vector<std::string> files;
    bool help;
    bool version;
    std::string error; ///< "WHAT 'NAME': REASON", or "" for none
};

// Flattens a failure into one line that a table can hold: what "bad --size", name "x" and reason
// "not a size" become "bad --size 'x': not a size". No failure gives an empty text. The name is
// put between the marks as it is, without escaping.
std::string text_of(const std::optional<Failure>& failure) {
    if (!failure) {
        return "";
    }
    std::string text = failure->what;
    // A failure need not be about one argument: "cannot use: no rule file named" has no name, and
    // so no marks.
    if (failure->name) {
        text += " '" + *failure->name + "'";
    }
    return failure->reason.empty() ? text : text + ": " + failure->reason;
}

TEST(Command_Line, reads_files_options_and_what_wins) {
    const Row rows[] = {
        {"files_and_standard_input",
         {"a", "-", "b"},
         true,
         {"a", "-", "b"},
         false,
         false,
         ""},
        {"a_flag_between_files",
         {"a", "--all", "b"},
         true,
         {"a", "b"},
         false,
         false,
         ""},
        {"a_value_joined_and_apart",
         {"--size=3", "--at", "4", "a"},
         true,
         {"a"},
         false,
         false,
         ""},
        {"options_end_at_two_dashes",
         {"--", "--all", "-"},
         true,
         {"--all", "-"},
         false,
         false,
         ""},
        {"help_wins_over_an_unknown_option",
         {"-x", "--help"},
         true,
         {},
         true,
         false,
         ""},
        {"help_wins_over_a_bad_value",
         {"--size", "x", "--help"},
         true,
         {},
         true,
         false,
         ""},
        {"help_wins_over_version", {"--version", "--help"}, true, {}, true, false, ""},
        {"version_wins_over_a_missing_file", {"--version"}, true, {}, false, true, ""},
        {"help_after_two_dashes_is_a_file",
         {"--", "--help"},
         true,
         {"--help"},
         false,
         false,
         ""},
        {"an_unknown_option",
         {"a", "--every"},
         true,
         {"a"},
         false,
         false,
         "unknown option '--every': tool knows --all, --size, --at, --none, --help "
         "and --version"},
        {"a_bad_value",
         {"--size", "x", "a"},
         true,
         {},
         false,
         false,
         "bad --size 'x': not a size"},
        {"a_missing_value",
         {"a", "--size"},
         true,
         {"a"},
         false,
         false,
         "no value for option '--size': --size takes N"},
        {"no_file",
         {"--all"},
         true,
         {},
         false,
         false,
         "cannot use: no rule file named"},
        {"a_word_where_no_file_is_taken",
         {"a"},
         false,
         {"a"},
         false,
         false,
         "unexpected argument 'a': tool asks for its file names"},
        {"a_dash_where_no_file_is_taken",
         {"-"},
         false,
         {"-"},
         false,
         false,
         "unexpected argument '-': tool asks for its file names"},
        {"two_dashes_alone_where_no_file_is_taken",
         {"--"},
         false,
         {},
         false,
         false,
         ""},
        {"a_word_after_two_dashes_where_no_file_is_taken",
         {"--", "--all"},
         false,
         {"--all"},
         false,
         false,
         "unexpected argument '--all': tool asks for its file names"},
        {"a_flag_given_twice", {"--all", "--all", "a"}, true, {"a"}, false, false, ""},
        {"a_value_given_twice_alike",
         {"--size", "3", "--size=3", "a"},
         true,
         {"a"},
         false,
         false,
         ""},
        {"a_value_given_twice_unlike",
         {"--size", "3", "--size", "4", "a"},
         true,
         {},
         false,
         false,
         "bad --size '4': --size is given already as '3'"},
        {"a_repeated_option_given_twice_unlike",
         {"--at", "1", "--at", "2", "a"},
         true,
         {"a"},
         false,
         false,
         ""},
        {"a_value_handed_to_a_flag",
         {"--all=yes", "a"},
         true,
         {},
         false,
         false,
         "bad option '--all=yes': --all takes no value"},
        {"a_flag_refused",
         {"--all", "--none", "a"},
         true,
         {},
         false,
         false,
         "bad option '--none': not with --all"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so that --all in one row cannot make --none fail in the next. It
        // has to outlive the grammar, whose --none handler refers to it.
        bool all = false;
        // Both words come back in the expected errors: "tool" in "tool knows --all, ...", and
        // "use" in "cannot use: no rule file named".
        const Program_Description tool{
            "tool", "use", row.takes_files ? Takes_Files::yes : Takes_Files::no};
        // The unknown-option message lists the options in this order, so moving one changes the
        // expected text. Only --at is marked as repeating: it may be given as 1 and then 2, while
        // --size takes a second value only if it equals the first.
        const Command_Grammar grammar{
            tool,
            {{"--all", "", "", sets(all)},
             {"--size", "N", "",
              [](const std::string& value) -> Complaint {
                  // An empty complaint accepts the value. Any other text refuses it and becomes
                  // the reason after the colon.
                  return value == "x" ? "not a size" : "";
              }},
             {"--at", "P", "", [](const std::string& /*value*/) { return Complaint{}; },
              Repeats::yes},
             {"--none", "", "", [&all](const std::string& /*value*/) -> Complaint {
                  // Depends on what came before it: the row --all --none fails only because the
                  // handler of --all has already set the variable by then.
                  return all ? "not with --all" : "";
              }}}};

        const Arguments_Read read = read_arguments(row.arguments, grammar);

        EXPECT_EQ(text_of(read.error), row.error);
        EXPECT_EQ(read.help, row.help);
        EXPECT_EQ(read.version, row.version);
        // When only_prints() holds, the files are left unchecked, so the test makes no demand on
        // what was collected by then.
        if (!read.only_prints()) {
            EXPECT_EQ(read.files, row.files);
        }
    }
}

} // namespace

namespace {

// Two forms may share an ending, as the explanation and the score share
// .txt: the ending chooses the first, and the other takes it when asked for.
TEST(Output_Format,
     an_ending_chooses_its_first_row_and_every_row_that_has_it_takes_it) {
    using Format = Output_Format<int>;
    // The third field holds the endings, parted by blanks and without dots, so page has two. Order
    // matters: the first row is what an output without an ending gets, and explanation stands
    // before score to be the one .txt chooses.
    static constexpr Format rows[] = {
        {"csv", "", "csv", 0},
        {"explanation", "", "txt", 1},
        {"score", "", "txt", 2},
        {"page", "", "html htm", 3},
    };
    static constexpr Format_Table<Format> formats{rows};
    // Each ending is listed under the one format it chooses, so score, which shares .txt, does not
    // appear here.
    EXPECT_EQ(endings_of(formats), ".csv for csv, .txt for explanation, .html or .htm "
                                   "for page");
    // Here the formats that share an ending are joined, because this list tells what may be asked
    // for with it.
    EXPECT_EQ(endings_taken(formats), ".csv for csv, .txt for explanation or score, "
                                      ".html or .htm for page");
    struct Case {
        const char* asked; ///< "" for none
        const char* output;
        const char* chosen;
        std::string fault; ///< "" for none
    };
    // The faults end with the list checked just above, so a change to the rows has one literal
    // less to be carried into.
    const std::string taken = " (" + endings_taken(formats) + ")";
    // Case does not matter in an ending, and only the last one counts: ./a.v2.htm is a page. An
    // ending that no format has is a fault only when no format was asked for; score into a.log
    // passes, but score into a.csv does not, since .csv belongs to another format.
    const Case cases[] = {
        {"", "a", "csv", ""},
        {"", "a.TXT", "explanation", ""},
        {"", "./a.v2.htm", "page", ""},
        {"score", "a.txt", "score", ""},
        {"score", "a.log", "score", ""},
        {"score", "a.csv", "score",
         "bad -o 'a.csv': .csv is csv's ending, and the format asked for is score" +
             taken},
        {"explanation", "a.htm", "explanation",
         "bad -o 'a.htm': .htm is page's ending, and the format asked for is "
         "explanation" +
             taken},
        {"", "a.log", "csv", "bad -o 'a.log': no format has the ending .log" + taken},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.asked) + " -o " + row.output);
        const Format* asked =
            *row.asked == '\0' ? nullptr : format_named(formats, row.asked);
        const std::optional<std::string> output = row.output;
        // A format comes back even where there is a fault: a.log with none asked for gives csv and
        // an error. The choice alone does not tell that the output name was accepted, so both
        // results are checked.
        EXPECT_EQ(chosen_format(formats, asked, output).name, row.chosen);
        EXPECT_EQ(text_of(output_ending_fault(formats, asked, output)), row.fault);
    }
}

} // namespace

// Numbers as text: the one reading of them, the shortest form, and the texts
// that are already their own shortest form, held to to_chars itself over a
// table of the telling shapes and a sweep of generated decimals.
namespace {

/// Whether copying `text` gives what number_text would write.
void expect_copy_is_exact(const std::string& text) {
    SCOPED_TRACE(text);
    const std::optional<double> value = number_from_text(text);
    // Checks one direction only. A text that is refused passes here, even if it is its own
    // shortest form, as 33.333333333333336 is: a refusal must not make the test fail, a wrong
    // acceptance must.
    if (is_shortest_number_text(text)) {
        // An assertion and not an expectation, because the next line reads the value. It leaves
        // this helper only; the caller goes on with its next text.
        ASSERT_TRUE(value);
        EXPECT_EQ(number_text(*value), text);
    }
}

TEST(Number_Text, tells_a_text_that_is_its_own_shortest_form) {
    struct Row {
        const char* text;
        bool shortest;
    };
    // to_chars writes whichever of the plain and exponent forms is shorter, and the plain one on a
    // tie. So 10000 stays, being as long as 1e+04, but 100000 is longer than 1e+05. Likewise
    // 0.00012 ties with 1.2e-04, while 0.000012 loses to 1.2e-05. Texts of more than 15
    // significant digits are refused, since a double is only sure to give back 15.
    const Row rows[] = {
        {"0", true},
        {"-0", false},
        {"1", true},
        {"-1", true},
        {"0.5", true},
        {"-0.5", true},
        {"0.001", true},
        {"0.0001", false},
        {"10000", true},
        {"100000", false},
        {"123456", true},
        {"1.5", true},
        {"1.50", false},
        {"01", false},
        {".5", false},
        {"5.", false},
        {"+1", false},
        {"1e3", false},
        {"nan", false},
        {"inf", false},
        {"", false},
        {"-", false},
        {"1,5", false},
        {"0.00012", true},
        {"0.000012", false},
        {"120000", true},
        {"1200000", true},
        {"123456789012345", true},
        {"1234567890123456", false},
        {"0.123456789012345", true},
        {"0.1234567890123456", false},
        {"33.333333333333336", false},
        {"3.4998319731156973", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(is_shortest_number_text(row.text), row.shortest);
        expect_copy_is_exact(row.text);
    }
}

TEST(Number_Text, reads_a_number_alike_in_every_shape_or_says_what_is_wrong) {
    struct Row {
        std::string text;
        std::optional<double> value;
        /// What follows the text, quoted, in the complaint; "" for none.
        std::string reason;
    };
    // With 323 zeros after the point, a 2 put next stands in the 324th place and makes 2e-324.
    // That is less than half of the smallest double, about 4.9e-324, and would round to zero.
    // Followed by e2 instead, the same digits make 2e-322, which a double can hold.
    const std::string tiny = "0." + std::string(323, '0');
    const std::string huge(400, '9');
    const std::string too_close = " is too close to zero (the smallest is 5e-324)";
    const std::string too_large =
        " is out of range (the largest is 1.7976931348623157e+308)";
    const Row rows[] = {
        {"1.5", 1.5, ""},
        {"+2", 2.0, ""},
        // Blanks around a number, as around a field of a points file.
        {" 0", 0.0, ""},
        {"\t-2.5 \r", -2.5, ""},
        {"1 0", std::nullopt, " is not a number"},
        {" ", std::nullopt, " is not a number"},
        {"inf", std::nullopt, " is not finite"},
        {"2e-324", std::nullopt, too_close},
        // Without an exponent, the place of the first digit tells which.
        {tiny + "2", std::nullopt, too_close},
        {"-" + tiny + "1", std::nullopt, too_close},
        {huge, std::nullopt, too_large},
        {"-" + huge + ".5", std::nullopt, too_large},
        {tiny + "2e2", 2e-322, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const Number_Read read = read_number(row.text, Numbers_Taken::finite);
        EXPECT_EQ(read.value, row.value);
        // The expected text goes through in_quotes() because the complaint shows the input escaped
        // and cut: of the 400 nines, only 80 and "..." appear.
        EXPECT_EQ(read.complaint,
                  row.reason.empty() ? "" : in_quotes(row.text) + row.reason);
    }
}

TEST(Number_Text, copies_only_what_to_chars_would_write) {
    // The same cases every run.
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp)
    std::mt19937_64 random(20261215);
    std::size_t copied = 0;
    for (int count = 0; count < 200000; ++count) {
        // From 1 to 17 digits, so that the sweep falls on both sides of the 15 digits a double is
        // sure to keep.
        const int digits = 1 + static_cast<int>(random() % 17);
        std::string text = random() % 2 == 0 ? "-" : "";
        // Ranges from 0 to digits + 1, but a point is written only from 1 to digits - 1. With 3
        // digits, 1 and 2 give shapes like 1.23 and 12.3, while 0, 3 and 4 leave a whole number.
        const int point = static_cast<int>(random() % (digits + 2));
        const bool leading_zero = random() % 3 == 0;
        if (leading_zero) {
            text += "0.";
            // Up to five zeros after the point reach the small values where the exponent form
            // becomes the shorter one.
            text.append(static_cast<std::size_t>(random() % 6), '0');
        }
        for (int digit = 0; digit < digits; ++digit) {
            if (!leading_zero && digit == point && digit > 0) {
                text += '.';
            }
            // Any digit may come first or last, so texts such as 007 or 1.50 turn up too, which
            // must not be taken for shortest forms.
            text += static_cast<char>('0' + random() % 10);
        }
        expect_copy_is_exact(text);
        copied += is_shortest_number_text(text) ? 1 : 0;
    }
    // Keeps the sweep from passing emptily: if is_shortest_number_text() refused everything, no
    // copy would have been compared. More than 10000 of the 200000 texts, one in twenty, must be
    // accepted.
    EXPECT_GT(copied, 10000U);
}

} // namespace
