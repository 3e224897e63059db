// The fixed vocabulary of the rule language: five linguistic variables and
// the ordered terms of each, named by small term codes; and the shape of the
// language that follows from them: the premises, a batch, the situations.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A term as the user picks it from a menu, or as the batch enumerates it:
/// the menu variables count from 1, Game_Score and Game_Time from 0.
using Term_Code = std::uint16_t;

/// A term by its place in its variable's list, from 0 for every variable:
/// how everything that reads rules names a term.
using Term = std::uint16_t;

/// The five linguistic variables, in the order they stand in a rule.
enum class Variable : std::uint8_t {
    Puck_Position,
    Possession,
    Game_Score,
    Game_Time,
    Desired_Position,
};

constexpr std::size_t variable_count = 5;

/// One variable's name and its terms; the term of `code` is
/// `terms[code - first_code]`.
struct Term_Table {
    std::string_view variable_name;
    Term_Code first_code;
    const std::string_view* terms;
    Term_Code term_count;
};

namespace vocabulary {

// Puck_Position and Desired_Position share these terms under the same codes.
inline constexpr std::string_view position_terms[] = {"DDEF", "SDEF", "DNEU", "NEU",
                                                      "ONEU", "SOFF", "DOFF"};
inline constexpr std::string_view possession_terms[] = {"OWN", "NEU", "OPP"};
inline constexpr std::string_view score_terms[] = {"BEH", "TIE", "AHE"};
inline constexpr std::string_view time_terms[] = {"1ST", "2ND", "3RD", "END"};

template <std::size_t N>
constexpr Term_Table make_table(std::string_view name, Term_Code first,
                                const std::string_view (&terms)[N]) {
    return {name, first, terms, static_cast<Term_Code>(N)};
}

// Indexed by Variable. The menu variables count from 1 because those are the
// codes the user types; score and time are positions in a batch, from 0.
inline constexpr Term_Table tables[variable_count] = {
    make_table("Puck_Position", 1, position_terms),
    make_table("Possession", 1, possession_terms),
    make_table("Game_Score", 0, score_terms),
    make_table("Game_Time", 0, time_terms),
    make_table("Desired_Position", 1, position_terms),
};

} // namespace vocabulary

constexpr const Term_Table& term_table(Variable variable) {
    return vocabulary::tables[static_cast<std::size_t>(variable)];
}

constexpr std::string_view variable_name(Variable variable) {
    return term_table(variable).variable_name;
}

constexpr Term_Code first_code(Variable variable) {
    return term_table(variable).first_code;
}

constexpr Term_Code last_code(Variable variable) {
    return static_cast<Term_Code>(term_table(variable).first_code +
                                  term_table(variable).term_count - 1);
}

constexpr std::size_t term_count(Variable variable) {
    return term_table(variable).term_count;
}

/// Every term of a variable in menu order, for a range-for.
class Terms_Of {
public:
    class Iterator {
    public:
        constexpr explicit Iterator(Term term) : term_(term) {}
        constexpr Term operator*() const { return term_; }
        constexpr Iterator& operator++() {
            ++term_;
            return *this;
        }
        constexpr bool operator!=(const Iterator& other) const {
            return term_ != other.term_;
        }

    private:
        Term term_;
    };

    constexpr explicit Terms_Of(Variable variable)
        : count_(static_cast<Term>(term_count(variable))) {}
    static constexpr Iterator begin() { return Iterator(0); }
    constexpr Iterator end() const { return Iterator(count_); }

private:
    Term count_;
};

/// The term of a code; the one place where codes and terms meet.
constexpr Term term_of(Variable variable, Term_Code code) {
    return static_cast<Term>(code - first_code(variable));
}

/// The term text of `code`; throws std::out_of_range for a code outside the
/// variable's range, which is always a programming error.
std::string_view term_name(Variable variable, Term_Code code);

/// The text of `term`; throws std::out_of_range for a term outside the
/// variable's list.
std::string_view term_text(Variable variable, Term term);

/// `text` as a term of `variable`, if the variable has that term; terms are
/// matched exactly, in upper case as rule files write them.
std::optional<Term> find_term(Variable variable, std::string_view text);

/// The longest term text of a variable, in bytes.
constexpr std::size_t longest_term(Variable variable) {
    std::size_t longest = 0;
    for (const Term term : Terms_Of(variable)) {
        longest = std::max(longest, term_table(variable).terms[term].size());
    }
    return longest;
}

/// The premises of a rule, in the order they stand in it; the conclusion,
/// Desired_Position, follows them.
inline constexpr std::array<Variable, 4> premises = {
    Variable::Puck_Position, Variable::Possession, Variable::Game_Score,
    Variable::Game_Time};

/// What a rule concludes, from its premises.
constexpr Variable conclusion = Variable::Desired_Position;

/// Where `premise` stands among the premises, from 0; premises.size() for
/// the conclusion.
constexpr std::size_t premise_place(Variable premise) {
    std::size_t place = 0;
    while (place < premises.size() && premises.at(place) != premise) {
        ++place;
    }
    return place;
}

/// The variable named exactly `name`, if there is one.
std::optional<Variable> variable_named(std::string_view name);

/// " (it is a Game_Time term)": the premises other than `variable` that have
/// the term `text`, where the usual slip is a term of another premise in
/// this place; "" where none has it.
std::string other_premises_with(Variable variable, std::string_view text);

/// The first line of a CSV of points and their answers: the variables'
/// names in rule order, between commas, and a line end.
std::string csv_header();

/// A batch has a rule for every Game_Score by every Game_Time.
constexpr std::size_t rules_per_batch =
    term_count(Variable::Game_Score) * term_count(Variable::Game_Time);

/// A situation is one combination of the premises' terms.
constexpr std::size_t situation_count = [] {
    std::size_t count = 1;
    for (const Variable premise : premises) {
        count *= term_count(premise);
    }
    return count;
}();
