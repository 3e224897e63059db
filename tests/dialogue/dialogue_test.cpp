// The dialogue in-process: the replies as read, and whole sessions.
#include "dialogue/dialogue.h"
#include "dialogue/dialogue_texts.h"
#include "dialogue/reply_reader.h"
#include "expected_rules.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <sstream>
#include <vector>

// Reply parsing, held against the standard library's own extraction of the
// same text, and what each read leaves unread for the next.
namespace {

// Drains the stream buffer character by character, so white space and line ends, which an
// extraction with >> would skip, stay in the result. The stream is empty afterwards, so a second
// call on it gives "".
std::string unread(std::istream& in) {
    in.clear();
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the standard extraction into Number makes of `text`; a text of white
// space alone is input that ended before any reply.
template <typename Number>
std::pair<Number_Reply<Number>, std::string>
extract_as_standard(const std::string& text) {
    std::istringstream in(text);
    Number value{};
    in >> value;
    // The text is searched, not the stream's flags, because the flags can't tell the two cases
    // apart: both "+" and " " fail and reach the end of input. The first must count as rejected,
    // the second as ended.
    if (text.find_first_not_of(" \t\n\v\f\r") == std::string::npos) {
        return {{Reply_Status::ended, 0}, ""};
    }
    // A number out of Number's range also fails here, so "65536" is rejected as a std::uint16_t
    // but read as a std::int32_t.
    if (in.fail()) {
        // The 0 and the empty rest only fill the pair; expect_standard_extraction compares neither
        // unless the status is read.
        return {{Reply_Status::rejected, 0}, ""};
    }
    return {{Reply_Status::read, value}, unread(in)};
}

// Number has to be named by the caller, while Read is deduced from the lambda that picks the
// reader's method. The same text goes through two separate streams, so neither extraction sees
// what the other consumed.
template <typename Number, typename Read>
void expect_standard_extraction(const std::string& text, Read read) {
    const auto [expected, expected_rest] = extract_as_standard<Number>(text);
    std::istringstream in(text);
    // The reader works straight on the buffer of `in`, which is why unread(in) can show afterwards
    // exactly where it stopped.
    Reply_Reader reader(in.rdbuf());
    const Number_Reply<Number> reply = read(reader);
    const std::string label = "reply \"" + text + "\"";

    EXPECT_EQ(reply.status, expected.status) << label;
    // Value and rest are held to the library's only for a reply that was read. For "8 3" that
    // means the value 8 and the rest " 3", which the next read would start from.
    if (expected.status == Reply_Status::read) {
        EXPECT_EQ(reply.value, expected.value) << label;
        EXPECT_EQ(unread(in), expected_rest) << label;
    }
}

// One table serves both number types, so it holds the edges of each: 65535 and 65536 for a menu
// code, 2147483647 and 2147483648 with their negatives for a rule number. A text added here is
// tried with both.
const char* const number_replies[] = {
    "2",
    "+2",
    "007",
    "3abc",
    "0x3",
    "8 3",
    "  \n\n 5\n",
    "\v\f\r\t7",
    "-0",
    "0",
    "-1",
    "65535",
    "65536",
    "-65535",
    "-65536",
    "70000",
    "4294967296",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "-4294967295",
    "00000000000000000000001",
    "99999999999999999999999abc",
    "+",
    "-",
    "+-3",
    "- 3",
    "abc",
    "3.5",
    "1e3",
    "\xff",
    "",
    " ",
    "\n\n",
};

TEST(Reply_Reader, reads_a_menu_code_as_the_standard_extraction_does) {
    for (const char* text : number_replies) {
        // Extraction into an unsigned type accepts a minus sign and wraps the value. The session
        // minus_wraps_to_a_valid_code depends on it: -65534 becomes 65536 - 65534 = 2, a valid
        // choice.
        expect_standard_extraction<std::uint16_t>(
            text, [](Reply_Reader& reader) { return reader.read_menu_code(); });
    }
}

TEST(Reply_Reader, reads_a_rule_number_as_the_standard_extraction_does) {
    for (const char* text : number_replies) {
        expect_standard_extraction<std::int32_t>(
            text, [](Reply_Reader& reader) { return reader.read_rule_number(); });
    }
}

TEST(Reply_Reader, reads_one_word) {
    struct Row {
        const char* input;
        std::optional<std::string> word;
        const char* rest;
    };
    // With a limit of 18, "a_name_longer_than_kept" gives its first 18 characters, and its tail
    // "_kept" is consumed as well, so it can't turn into the next reply. The white space behind a
    // word stays unread. White space alone is no word and gives nullopt.
    const Row rows[] = {
        {"rules.txt\n2\n", "rules.txt", "\n2\n"},
        {"a_name_longer_than_kept 2", "a_name_longer_than", " 2"},
        {"\n \t rules.txt 2 1", "rules.txt", " 2 1"},
        {"last", "last", ""},
        {"", std::nullopt, ""},
        {" \n\r\n", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        std::istringstream in(row.input);
        Reply_Reader reader(in.rdbuf());
        EXPECT_EQ(reader.read_word(18), row.word) << "input \"" << row.input << "\"";
        EXPECT_EQ(unread(in), row.rest) << "input \"" << row.input << "\"";
    }
}

// The discarded character is normally the line end left behind by the reply before, but it is
// dropped whatever it is. In "o\n" the 'o' goes and the line end becomes the answer.
TEST(Reply_Reader, takes_the_character_after_the_one_it_discards) {
    struct Row {
        const char* input;
        std::optional<char> answer;
        const char* rest;
    };
    // Only one letter is taken, so the rest of a longer answer meets the next read: "\nno\n"
    // leaves "o\n". In the same way "yes" to the keep-going question makes "es" the next file
    // name. A lone "\n" has nothing behind the discarded character, hence nullopt.
    const Row rows[] = {
        {"\ny\n", 'y', "\n"},   {"\nno\n", 'n', "o\n"}, {"o\n", '\n', ""},
        {"\n\n", '\n', ""},     {"\n \n", ' ', "\n"},   {"\n", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        std::istringstream in(row.input);
        Reply_Reader reader(in.rdbuf());
        EXPECT_EQ(reader.read_answer_letter(), row.answer)
            << "input \"" << row.input << "\"";
        EXPECT_EQ(unread(in), row.rest) << "input \"" << row.input << "\"";
    }
}

// The line end must stay because read_answer_letter throws one character away first. From "es\nn"
// this leaves "\nn", and the letter is then 'n'; with the line end gone too, the 'n' itself would
// be thrown away.
TEST(Reply_Reader, discards_up_to_but_not_including_the_line_end) {
    struct Row {
        const char* input;
        const char* rest;
    };
    const Row rows[] = {
        {"es\nnext", "\nnext"}, {"\nnext", "\nnext"}, {"to the end", ""}};
    for (const Row& row : rows) {
        std::istringstream in(row.input);
        Reply_Reader(in.rdbuf()).discard_rest_of_line();
        EXPECT_EQ(unread(in), row.rest) << "input \"" << row.input << "\"";
    }
}

// A terminal reports the end of input once per Ctrl-D and then waits for
// more; this buffer has a reply ready behind its first end.
class Ends_Once_Buffer : public std::streambuf {
protected:
    // The first call sets no get area, so the next read of the buffer calls again and this time
    // finds "5\n".
    int_type underflow() override {
        if (ended_once_) {
            setg(more_, more_, more_ + 2);
            return traits_type::to_int_type(more_[0]);
        }
        ended_once_ = true;
        return traits_type::eof();
    }

private:
    bool ended_once_ = false;
    char more_[2] = {'5', '\n'};
};

// The reader has to remember the end itself, as the buffer would offer more. If it asked again,
// read_menu_code would return 5 with the status read. The three calls also show that an end met by
// one kind of read holds for the others.
TEST(Reply_Reader, stays_ended_once_input_has_ended) {
    Ends_Once_Buffer input;
    Reply_Reader reader(&input);

    EXPECT_EQ(reader.read_word(80), std::nullopt);
    EXPECT_EQ(reader.read_menu_code().status, Reply_Status::ended);
    EXPECT_EQ(reader.read_answer_letter(), std::nullopt);
}

} // namespace

// Whole sessions in-process: the replies a user types, and the dialogue,
// rule files, error messages and exit status they must give.
namespace {

using namespace std::string_literals;

// The counterpart of `pass` for a "y" to the start question. `number` is the number the pass
// really starts from, not the reply typed: a refused 2147483648 in the first pass is expected as
// "0".
std::string pass_from(const std::string& number) {
    return file_prompt + menus + start_question + start_prompt +
           "Starting at rule number " + number + "\n" + generating + keep_going;
}

// The batch of the choice 2, 1, 4 used by most sessions.
std::string batch(std::int32_t first) {
    // The names are the menu entries for those choices: 2 is SDEF in menu 1, 1 is OWN in menu 2
    // and 4 is NEU in menu 3.
    return expected_batch(first, "SDEF", "OWN", "NEU");
}

// One byte over the longest accepted name, with name_79 just at the limit. These strings must stay
// above `sessions`, which copies them while it is initialised, in order of definition.
const std::string name_80(80, 'n');
const std::string name_79(79, 'n');
// 1 << 20 is 1048576 bytes. It repeats the letter of name_80, so name_80 also serves as the 80
// bytes that the error message shows of it.
const std::string name_of_a_megabyte(1 << 20, 'n');

// Rows are filled by position, so a new member belongs at the end, with a default, or every row
// has to change.
struct Session {
    const char* name;
    // A std::string, not a C string, so that a reply can hold a NUL byte, as in
    // name_holding_a_nul.
    std::string input;
    std::string output;
    std::map<std::string, std::string> files; ///< rule files afterwards
    int status = 0;
    // Compared in full, so a row that leaves it out demands that nothing at all is written to
    // standard error.
    std::string errors{};
    std::map<std::string, std::string> earlier_files = {};
    // Names that must not exist afterwards. They are listed because `files` is checked only for
    // the names it holds and wouldn't show up an extra file, such as one made under a shortened
    // name.
    std::vector<std::string> absent_files = {};
};

// Rule numbers start at 0 and move on by 12 with each pass, even one whose file failed, so the
// pass after it is expected as batch(12). A start number resets the count: 100, then 112, then 7.
// Input that ends between the file name and the last start reply leaves the file made but empty,
// with status 1; input that ends at a file name or at the keep-going answer loses nothing and
// gives 0.
const Session sessions[] = {
    {"main_path",
     "rules.txt\n2\n1\n4\nn\nn\n",
     pass + stopping,
     {{"rules.txt", batch(0)}}},
    {"three_codes_on_one_line",
     "rules.txt 2 1 4\nn\nN\n",
     pass + stopping,
     {{"rules.txt", batch(0)}}},
    {"padded_replies",
     "\n  rules.txt\n\n  +2\n\t001\n  4\nn\nn\n",
     pass + stopping,
     {{"rules.txt", batch(0)}}},
    // Rejected menu replies.
    {"codes_outside_the_menus",
     "r\n0\n8\n-1\n65535\n2\n4\n1\n4\nn\nn\n",
     file_prompt + menu_1 + invalid + menu_1 + invalid + menu_1 + invalid + menu_1 +
         invalid + menu_1 + menu_2 + invalid + menu_2 + menu_3 + start_question +
         generating + keep_going + stopping,
     {{"r", batch(0)}}},
    {"not_numbers",
     "r\nabc\n65536\n+\n2\n1\n4\nn\nn\n",
     file_prompt + menu_1 + invalid + menu_1 + invalid + menu_1 + invalid + menu_1 +
         menu_2 + menu_3 + start_question + generating + keep_going + stopping,
     {{"r", batch(0)}}},
    {"outside_then_valid_on_one_line",
     "r\n8 2\n1\n4\nn\nn\n",
     file_prompt + menu_1 + invalid + menus + start_question + generating + keep_going +
         stopping,
     {{"r", batch(0)}}},
    {"rest_of_a_reply_answers_the_next_menu",
     "r\n2abc\n1\n4\nn\nn\n",
     file_prompt + menu_1 + menu_2 + invalid + menu_2 + menu_3 + start_question +
         generating + keep_going + stopping,
     {{"r", batch(0)}}},
    {"hexadecimal_reads_as_zero",
     "r\n0x3\n2\n1\n4\nn\nn\n",
     file_prompt + menu_1 + invalid + menu_1 + invalid + menus + start_question +
         generating + keep_going + stopping,
     {{"r", batch(0)}}},
    {"minus_wraps_to_a_valid_code",
     "r\n-65534\n1\n4\nn\nn\n",
     pass + stopping,
     {{"r", batch(0)}}},
    // Start numbers.
    {"negative_start",
     "r\n2\n1\n4\ny\n-5\nn\n",
     pass_from("-5") + stopping,
     {{"r", batch(-5)}}},
    {"largest_start_wraps",
     "r\n2\n1\n4\nY\n2147483647\nn\n",
     pass_from("2147483647") + stopping,
     {{"r", batch(2147483647)}}},
    {"smallest_start",
     "r\n2\n1\n4\ny\n-2147483648\nn\n",
     pass_from("-2147483648") + stopping,
     {{"r", batch(-2147483647 - 1)}}},
    {"start_beyond_the_range_is_ignored",
     "r\n2\n1\n4\ny\n2147483648\nn\n",
     pass_from("0") + stopping,
     {{"r", batch(0)}}},
    {"start_below_the_range_is_ignored",
     "r\n2\n1\n4\ny\n-2147483649\nn\n",
     pass_from("0") + stopping,
     {{"r", batch(0)}}},
    {"yes_to_the_start_question_reads_es",
     "r\n2\n1\n4\nyes\nn\n",
     pass_from("0") + stopping,
     {{"r", batch(0)}}},
    {"start_replaces_the_running_number",
     "r\n2\n1\n4\ny\n100\ny\nr\n2\n1\n4\nn\ny\n"
     "r\n2\n1\n4\ny\n7\nn\n",
     pass_from("100") + pass + pass_from("7") + stopping,
     {{"r", batch(100) + batch(112) + batch(7)}}},
    // Yes-no answers: the first character decides.
    {"no_to_the_start_question_starts_a_pass",
     "r\n2\n1\n4\nno\nr\n2\n1\n4\nn\nn\n",
     pass + pass + stopping,
     {{"r", batch(0) + batch(12)}}},
    {"empty_start_reply_lets_the_next_line_be_discarded",
     "r\n2\n1\n4\n\nxN\n",
     pass + stopping,
     {{"r", batch(0)}}},
    {"yes_to_keep_going_names_the_file_es",
     "r\n2\n1\n4\nn\nyes\n2\n1\n4\nn\nn\n",
     pass + pass + stopping,
     {{"r", batch(0)}, {"es", batch(12)}}},
    {"blank_answer_keeps_going",
     "r\n2\n1\n4\nn\n \nr\n2\n1\n4\nn\nn\n",
     pass + pass + stopping,
     {{"r", batch(0) + batch(12)}}},
    // Several passes and files.
    {"numbers_run_on_across_files",
     "a\n2\n1\n4\nn\nx\nb\n7\n3\n1\nn\nn\n",
     pass + pass + stopping,
     {{"a", batch(0)}, {"b", expected_batch(12, "DOFF", "OPP", "DDEF")}}},
    {"appends_to_earlier_lines",
     "r\n2\n1\n4\nn\nn\n",
     pass + stopping,
     {{"r", "RULE 0: by hand\n" + batch(0)}},
     0,
     "",
     {{"r", "RULE 0: by hand\n"}}},
    {"longest_name",
     name_79 + "\n2\n1\n4\nn\nn\n",
     pass + stopping,
     {{name_79, batch(0)}}},
    // Failures are told on standard error; the dialogue goes on unchanged.
    {"name_that_cannot_be_opened",
     "missing/r\n2\n1\n4\nn\ny\nr\n2\n1\n4\nn\nn\n",
     pass + pass + stopping,
     {{"r", batch(12)}},
     1,
     "rule_writer: cannot open 'missing/r': No such file or directory\n"},
    {"name_too_long",
     name_80 + "\n2\n1\n4\nn\ny\nr\n2\n1\n4\nn\nn\n",
     pass + pass + stopping,
     {{"r", batch(12)}},
     1,
     "rule_writer: cannot open '" + name_80 + "': file name longer than 79 bytes\n",
     {},
     {name_80, name_79}},
    // A message shows at most 80 bytes of a name, so it never grows with one.
    {"name_of_a_megabyte",
     name_of_a_megabyte + "\n2\n1\n4\nn\nn\n",
     pass + stopping,
     {},
     1,
     "rule_writer: cannot open '" + name_80 + "'...: file name longer than 79 bytes\n"},
    // Bytes that would steer the terminal are shown as escapes.
    {"name_holding_terminal_controls",
     "missing/\x1b[2J\a\xff\\'\n2\n1\n4\nn\nn\n",
     pass + stopping,
     {},
     1,
     "rule_writer: cannot open 'missing/\\x1b[2J\\x07\\xff\\\\\\'': No such file or "
     "directory\n"},
    {"full_disk",
     "/dev/full\n2\n1\n4\nn\ny\nr\n2\n1\n4\nn\nn\n",
     pass + pass + stopping,
     {{"r", batch(12)}},
     1,
     "rule_writer: cannot write '/dev/full': No space left on device\n"},
    {"name_holding_a_nul",
     "cut\0off\n2 1 4\nn\nn\n"s,
     pass + stopping,
     {},
     1,
     "rule_writer: cannot open 'cut\\x00off': Invalid argument\n",
     {},
     {"cut"}},
    // End of input.
    {"ends_at_the_first_name", "", file_prompt + "\n", {}},
    {"ends_at_a_later_name",
     "r\n2\n1\n4\nn\ny\n",
     pass + file_prompt + "\n",
     {{"r", batch(0)}}},
    {"ends_at_menu_1",
     "r\n",
     file_prompt + menu_1,
     {{"r", ""}},
     1,
     "rule_writer: rules not written to 'r': input ended\n"},
    {"ends_at_menu_2",
     "r 2",
     file_prompt + menu_1 + menu_2,
     {{"r", ""}},
     1,
     "rule_writer: rules not written to 'r': input ended\n"},
    {"ends_at_menu_3",
     "r 2 1\n\n",
     file_prompt + menu_1 + menu_2 + menu_3,
     {{"r", ""}},
     1,
     "rule_writer: rules not written to 'r': input ended\n"},
    {"ends_after_a_rejected_reply",
     "r\n+",
     file_prompt + menu_1 + invalid + menu_1,
     {{"r", ""}},
     1,
     "rule_writer: rules not written to 'r': input ended\n"},
    {"ends_at_the_start_question",
     "r\n2\n1\n4\n",
     file_prompt + menus + start_question,
     {{"r", ""}},
     1,
     "rule_writer: rules not written to 'r': input ended\n"},
    {"ends_at_the_start_number",
     "r\n2\n1\n4\ny\n",
     file_prompt + menus + start_question + start_prompt,
     {{"r", ""}},
     1,
     "rule_writer: rules not written to 'r': input ended\n"},
    {"ends_after_a_rejected_start_number",
     "r\n2\n1\n4\ny\n2147483648",
     pass_from("0"),
     {{"r", batch(0)}}},
    {"ends_at_the_keep_going_answer", "r\n2\n1\n4\nn\n", pass, {{"r", batch(0)}}},
    {"ends_after_a_failed_pass",
     "missing/r\n2\n1\n4\nn\n",
     pass,
     {},
     1,
     "rule_writer: cannot open 'missing/r': No such file or directory\n"},
};

// Names the session, rather than dumping its bytes, in the test's title.
void PrintTo(const Session& session, std::ostream* out) {
    *out << session.name;
}

class Dialogue_Session : public testing::TestWithParam<Session> {};

TEST_P(Dialogue_Session, gives_its_dialogue_files_and_status) {
    const Session& session = GetParam();
    const Scratch_Folder folder;
    // The rows use relative file names, so the working folder has to be the scratch folder before
    // any file is written. Being declared after `folder`, this object is destroyed before it.
    const Current_Folder in_folder(folder.path());
    for (const auto& [name, content] : session.earlier_files) {
        write_file(name, content);
    }
    std::istringstream in(session.input);
    std::ostringstream out;
    std::ostringstream err;

    // The dialogue runs to its end here, before the files are read back. The checks are EXPECTs,
    // so one failing session shows its output, errors and files together.
    EXPECT_EQ(exit_code(run_dialogue(in, out, Messages("rule_writer", err, &out))),
              session.status);

    EXPECT_EQ(out.str(), session.output);
    EXPECT_EQ(err.str(), session.errors);
    for (const auto& [name, content] : session.files) {
        // A missing file doesn't equal even an empty content, so a row with {"r", ""} demands that
        // the file was made.
        EXPECT_EQ(read_file(name), content) << "file " << name;
    }
    for (const std::string& name : session.absent_files) {
        EXPECT_FALSE(std::filesystem::exists(name)) << "file " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, Dialogue_Session, testing::ValuesIn(sessions),
                         [](const testing::TestParamInfo<Session>& info) {
                             // GoogleTest builds the test's title from this, so each session name
                             // must be unique and consist of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Hands out its text, then fails as a terminal that has gone away does.
class Failing_Input : public std::streambuf {
public:
    explicit Failing_Input(std::string text) : text_(std::move(text)) {
        // The get area points into text_, not into the parameter, which has been moved from. text_
        // must therefore not change while the buffer is in use, nor may the object be copied, as
        // the copy's pointers would lead into the first one's text.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Called only once the whole text has been handed out, so every reply in it is read before the
    // failure.
    int_type underflow() override {
        // The io_error code supplies the words "Input/output error" that the test expects in the
        // message.
        throw std::system_error(std::make_error_code(std::errc::io_error));
    }

private:
    std::string text_;
};

TEST(Dialogue, a_failed_read_loses_only_the_pass_in_progress) {
    const Scratch_Folder folder;
    const Current_Folder in_folder(folder.path());
    // The first pass is complete and the second breaks off after two menu replies. The last 1
    // still counts, though the failure lies right behind it, so the expected output goes on to
    // menu 3.
    Failing_Input input("r\n2 1 4\nn\ny\nr\n2 1");
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(run_dialogue(in, out, Messages("rule_writer", err, &out)),
              Exit_Status::faulty);

    EXPECT_EQ(out.str(), pass + file_prompt + menus);
    // The failed read gives a single message; no second one says that the rules for 'r' were not
    // written.
    EXPECT_EQ(err.str(),
              "rule_writer: cannot read standard input: Input/output error\n");
    // The second pass had opened the same file again, yet nothing of it may appear behind the
    // first batch.
    EXPECT_EQ(read_file("r"), batch(0));
}

} // namespace
