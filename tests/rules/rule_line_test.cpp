// The rule line: written byte for byte, read back exactly, and every way a
// line can be malformed named with its column.
#include "rules/rule_line.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The two ends of the 32-bit range. The smallest has no positive counterpart in this type, so a
// writer or reader that dropped its sign first would overflow on it.
constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();

// format_rule_line appends to the string it is given, closing line end included. The rows vary the
// number, the score and the time; puck, possession and desired position stay fixed. Terms are
// places from 0, so {11, 2, 3} asks for the third score and the fourth time, AHE and END.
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
        // Text already in the string must survive; a writer that cleared or overwrote it would
        // fail here.
        std::string line = "kept|";
        // SDEF, OWN and NEU by their places from 0.
        format_rule_line(line, {row.number, {1, 0, row.game_score, row.game_time, 3}});
        EXPECT_EQ(line, std::string("kept|") + row.line) << "rule " << row.number;
    }
}

// Every combination of terms goes through the writer and back through the parser: 7 * 3 * 3 * 4 *
// 7 = 1764 rules for each of five numbers, 8820 in all. The loop bounds are the sizes of the
// vocabularies and must grow with them, or new terms go untested.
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
                            line.pop_back(); // the line end
                            const Parsed_Rule_Line parsed = parse_rule_line(line);
                            // Assert, not expect: the lines below dereference the rule, which
                            // holds nothing when parsing failed.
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

// A line from a file with CR LF ends keeps its CR once the LF is split off; the parser takes that
// CR as part of the line end.
TEST(Rule_Line, accepts_a_windows_line_end) {
    const Parsed_Rule_Line parsed = parse_rule_line(
        "RULE 7: IF (Puck_Position IS DOFF) AND (Possession IS OPP) AND (Game_Score IS "
        "AHE) AND (Game_Time IS END) THEN (Desired_Position IS DDEF);\r");
    ASSERT_TRUE(parsed.rule) << parsed.error;
    EXPECT_EQ(parsed.rule->number, 7);
}

// A malformed line gives no rule and an exact message. Columns count from 1 and point at the start
// of the piece that was expected, so a missing number after "RULE " is at column 6.
TEST(Rule_Line, names_what_is_wrong_with_a_malformed_line) {
    // These 58 characters end in a closing parenthesis. The parser expects ") AND (" as one piece,
    // so an OR after it is reported at column 58, where that parenthesis stands.
    const std::string head =
        "RULE 0: IF (Puck_Position IS SDEF) AND (Possession IS OWN)";
    // Joined to the head it makes a complete rule of 137 characters. Without the final semicolon
    // the piece ");" fails where it starts, at 136, and anything added after the rule starts at
    // 138.
    const std::string tail = " AND (Game_Score IS BEH) AND (Game_Time IS 1ST) THEN "
                             "(Desired_Position IS NEU);";
    struct Row {
        std::string line;
        std::string error;
    };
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
