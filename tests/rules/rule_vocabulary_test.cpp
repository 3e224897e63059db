// The vocabulary: codes to terms, and the ranges the menus check against.
#include "rules/rule_vocabulary.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each variable has its own codes, so one term can have several: NEU is 2 for Possession and 4 for
// both positions. Positions and Possession start at 1, unlike the places from 0 that a Rule holds,
// where NEU as a position is 3.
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

// The two variables share one list of seven terms in the same order; a term changed for just one
// of them fails here with its code.
TEST(Rule_Vocabulary, desired_position_repeats_puck_position) {
    for (Term_Code code = 1; code <= 7; ++code) {
        EXPECT_EQ(term_name(Variable::Desired_Position, code),
                  term_name(Variable::Puck_Position, code))
            << "code " << code;
    }
}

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
        // One past the end must throw, not return some other term.
        EXPECT_THROW(term_name(row.variable, row.last + 1), std::out_of_range);
        // Game_Score and Game_Time start at 0 and have no code below to try; for the other three
        // this checks that 0 is refused.
        if (row.first > 0) {
            EXPECT_THROW(term_name(row.variable, row.first - 1), std::out_of_range);
        }
    }
}

} // namespace
