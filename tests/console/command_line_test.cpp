// The command line every program reads: --help and --version win over
// anything, "--" ends the options, and each wrong argument is named; and the
// format that -o's ending or a flag chooses.
#include "console/command_line.h"
#include "console/output_format.h"

#include <gtest/gtest.h>

namespace {

// Holds read_arguments to a table of command lines for a program called tool, then holds the
// output-format functions to a small table of formats. In both tests a row pairs an input with its
// result and with the failure as one line of text, which text_of joins from the parts of a Failure
// so that whole messages can be compared. The option grammar is built anew for each row, because
// its options share the flag `all`. The second test checks the listing of endings before it uses
// that listing inside the expected faults.
struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool takes_files;
    std::vector<std::string> files;
    bool help;
    bool version;
    std::string error; ///< "WHAT 'NAME': REASON", or "" for none
};

// Joins what, the quoted name and the reason, leaving out a part that is not there: "bad --size",
// "x" and "not a size" give "bad --size 'x': not a size". No failure gives "", which is how a row
// says that none is expected.
std::string text_of(const std::optional<Failure>& failure) {
    if (!failure) {
        return "";
    }
    std::string text = failure->what;
    if (failure->name) {
        text += " '" + *failure->name + "'";
    }
    return failure->reason.empty() ? text : text + ": " + failure->reason;
}

// Where an option is at fault, `files` holds just the words before it: a_bad_value expects none
// although "a" follows, and an_unknown_option expects the "a" in front. An unexpected word is
// itself among the files, as the rows that take no files show. A value given twice is refused only
// if the two differ and the option does not repeat.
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
        // Declared inside the loop, so that an --all in one row cannot make --none fail in the
        // next.
        bool all = false;
        const Program_Description tool{
            "tool", "use", row.takes_files ? Takes_Files::yes : Takes_Files::no};
        // One option for each behaviour the rows need: a plain flag, a value that can be refused,
        // a value that may be given again with a different text, and a flag that can be refused.
        // The unknown-option message lists them in this order, so a new option here changes that
        // expected text as well.
        const Command_Grammar grammar{
            tool,
            {{"--all", "", "", sets(all)},
             {"--size", "N", "",
              [](const std::string& value) -> Complaint {
                  // An empty complaint accepts the value, so "x" is the one size that is refused
                  // here.
                  return value == "x" ? "not a size" : "";
              }},
             {"--at", "P", "", [](const std::string& /*value*/) { return Complaint{}; },
              Repeats::yes},
             {"--none", "", "", [&all](const std::string& /*value*/) -> Complaint {
                  // The answer depends on `all` at the moment --none is read, so --all has to come
                  // first in a_flag_refused.
                  return all ? "not with --all" : "";
              }}}};

        const Arguments_Read read = read_arguments(row.arguments, grammar);

        EXPECT_EQ(text_of(read.error), row.error);
        EXPECT_EQ(read.help, row.help);
        EXPECT_EQ(read.version, row.version);
        // When the command line only asks for something to be printed, the files are not compared,
        // and the {} in such a row asserts nothing.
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
    // The endings are written without a dot and parted by blanks. The order matters: the first row
    // is the choice when no ending decides, and of two rows with the same ending the earlier one
    // is chosen.
    static constexpr Format rows[] = {
        {"csv", "", "csv", 0},
        {"explanation", "", "txt", 1},
        {"score", "", "txt", 2},
        {"page", "", "html htm", 3},
    };
    static constexpr Format_Table<Format> formats{rows};
    // Names one format for each ending, the one it chooses, so score does not appear.
    EXPECT_EQ(endings_of(formats), ".csv for csv, .txt for explanation, .html or .htm "
                                   "for page");
    // Names every format that takes an ending, so .txt has both explanation and score.
    EXPECT_EQ(endings_taken(formats), ".csv for csv, .txt for explanation or score, "
                                      ".html or .htm for page");
    struct Case {
        const char* asked; ///< "" for none
        const char* output;
        const char* chosen;
        std::string fault; ///< "" for none
    };
    // Taken from the function, not spelled out again; the expectation above has already held this
    // text to its exact wording.
    const std::string taken = " (" + endings_taken(formats) + ")";
    // The ending is what follows the last dot, in either case: "a.TXT" gives explanation,
    // "./a.v2.htm" gives page, and the dot of "./" does not count. A format asked for wins over
    // the ending. An ending that belongs only to another format is then a fault, as with score and
    // a.csv, but an unknown one such as .log is a fault only when no format was asked for.
    // `chosen` is compared in the faulty rows too.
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
        // A null pointer stands for no format asked for, which is not the same as a name that is
        // not in the table.
        const Format* asked =
            *row.asked == '\0' ? nullptr : format_named(formats, row.asked);
        // Set in every row, so the table has no case for a missing -o.
        const std::optional<std::string> output = row.output;
        EXPECT_EQ(chosen_format(formats, asked, output).name, row.chosen);
        // The choice and the fault come from separate calls on the same input, so a format is
        // chosen even where the ending is at fault: "a.log" alone gives csv and a message.
        EXPECT_EQ(text_of(output_ending_fault(formats, asked, output)), row.fault);
    }
}

} // namespace
