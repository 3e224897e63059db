// The fixed vocabulary of the rule language: five linguistic variables and
// the ordered terms of each, named by small term codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

using Term_Code = std::uint16_t;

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

const Term_Table& term_table(Variable variable);

std::string_view variable_name(Variable variable);
Term_Code first_code(Variable variable);
Term_Code last_code(Variable variable);

/// The term text of `code`; throws std::out_of_range for a code outside the
/// variable's range, which is always a programming error.
std::string_view term_name(Variable variable, Term_Code code);

/// The code of `term` in `variable`'s table, if the variable has that term.
std::optional<Term_Code> find_term(Variable variable, std::string_view term);
