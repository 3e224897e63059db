// Reply parsing, held against the standard library's own extraction of the
// same text, and what each read leaves unread for the next.
#include "dialogue/reply_reader.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

namespace {

// Reads through the stream buffer rather than with >>, so leading blanks and line ends count as
// unread text. It drains the stream, so a test can ask once per stream.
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
    // Sorts blank text out before looking at the stream state, because extraction fails for " "
    // just as it does for "abc", while the reader has to tell ended from rejected.
    if (text.find_first_not_of(" \t\n\v\f\r") == std::string::npos) {
        return {{Reply_Status::ended, 0}, ""};
    }
    if (in.fail()) {
        return {{Reply_Status::rejected, 0}, ""};
    }
    // The rest is taken after the fail check, since unread clears the state that check looks at.
    // For "3abc" this gives 3 and "abc".
    return {{Reply_Status::read, value}, unread(in)};
}

template <typename Number, typename Read>
void expect_standard_extraction(const std::string& text, Read read) {
    const auto [expected, expected_rest] = extract_as_standard<Number>(text);
    std::istringstream in(text);
    // The reader works on the buffer `in` owns, so whatever it consumes is gone from `in` too, and
    // unread(in) below shows exactly what it left.
    Reply_Reader reader(in.rdbuf());
    const Number_Reply<Number> reply = read(reader);
    const std::string label = "reply \"" + text + "\"";

    EXPECT_EQ(reply.status, expected.status) << label;
    // Value and rest are compared for successful reads alone. What a rejected reply leaves unread
    // is not held to the standard here.
    if (expected.status == Reply_Status::read) {
        EXPECT_EQ(reply.value, expected.value) << label;
        EXPECT_EQ(unread(in), expected_rest) << label;
    }
}

// Shared by both number types, so the limits of each are here. As std::uint16_t, "65535" is read
// and "65536" rejected, while "-1" wraps to 65535 and "-65535" to 1. As std::int32_t, "2147483647"
// is read and "2147483648" rejected. "0x3" gives 0 and leaves "x3", as extraction is decimal by
// default.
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
    // With a limit of 18, the second row keeps the 18 characters of "a_name_longer_than" and
    // consumes "_kept" unkept, so the next read starts at " 2" and not inside the name.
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

TEST(Reply_Reader, takes_the_character_after_the_one_it_discards) {
    struct Row {
        const char* input;
        std::optional<char> answer;
        const char* rest;
    };
    // The first character goes whatever it is: "o\n" loses its letter and answers with the line
    // end. A lone "\n" leaves nothing to answer with, hence std::nullopt.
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

TEST(Reply_Reader, discards_up_to_but_not_including_the_line_end) {
    const char* const inputs[] = {"es\nnext", "\nnext", "to the end"};
    const char* const rests[] = {"\nnext", "\nnext", ""};
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        std::istringstream in(inputs[i]);
        Reply_Reader(in.rdbuf()).discard_rest_of_line();
        EXPECT_EQ(unread(in), rests[i]) << "input \"" << inputs[i] << "\"";
    }
}

// A terminal reports the end of input once per Ctrl-D and then waits for
// more; this buffer has a reply ready behind its first end.
class Ends_Once_Buffer : public std::streambuf {
protected:
    // The first call reports the end. The next one sets up the two characters as the get area and
    // returns the first without consuming it, as underflow must.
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

TEST(Reply_Reader, stays_ended_once_input_has_ended) {
    Ends_Once_Buffer input;
    Reply_Reader reader(&input);

    // This read meets the buffer's single end. A reader that asked the buffer again would find
    // "5\n" and report a menu code of 5 in the next check, so the reader itself has to remember
    // the end.
    EXPECT_EQ(reader.read_word(80), std::nullopt);
    EXPECT_EQ(reader.read_menu_code().status, Reply_Status::ended);
    EXPECT_EQ(reader.read_answer_letter(), std::nullopt);
}

} // namespace
