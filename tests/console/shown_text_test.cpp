// Showing outside text in messages: what is escaped, what is kept, and where
// a long text is cut.
#include "console/shown_text.h"

#include <gtest/gtest.h>

namespace {

struct Shown_Case {
    const char* name;
    std::string text;
    std::string quoted; ///< in_quotes(text) between '' marks
    std::string shown;
};

std::string repeated(const std::string& text, int count) {
    std::string repeats;
    for (int time = 0; time < count; ++time) {
        repeats += text;
    }
    return repeats;
}

const std::string a78(78, 'a');
const std::string a79(79, 'a');
const std::string a80(80, 'a');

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

TEST(Shown_Text, escapes_the_mark_it_is_given) {
    EXPECT_EQ(in_quotes("say \"NEU\"", '"'), "\"say \\\"NEU\\\"\"");
    EXPECT_EQ(in_quotes("it's", '"'), "\"it's\"");
}

} // namespace
