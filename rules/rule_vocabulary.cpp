// The vocabulary's tables. They are the same in every run and never read
// from a file.
#include "rules/rule_vocabulary.h"

#include <stdexcept>

namespace {

// Puck_Position and Desired_Position share these terms under the same codes.
constexpr std::string_view position_terms[] = {"DDEF", "SDEF", "DNEU", "NEU",
                                               "ONEU", "SOFF", "DOFF"};
constexpr std::string_view possession_terms[] = {"OWN", "NEU", "OPP"};
constexpr std::string_view score_terms[] = {"BEH", "TIE", "AHE"};
constexpr std::string_view time_terms[] = {"1ST", "2ND", "3RD", "END"};

template <std::size_t N>
constexpr Term_Table make_table(std::string_view name, Term_Code first,
                                const std::string_view (&terms)[N]) {
    return {name, first, terms, static_cast<Term_Code>(N)};
}

// Indexed by Variable. The menu variables count from 1 because those are the
// codes the user types; score and time are positions in a batch, from 0.
constexpr Term_Table tables[] = {
    make_table("Puck_Position", 1, position_terms),
    make_table("Possession", 1, possession_terms),
    make_table("Game_Score", 0, score_terms),
    make_table("Game_Time", 0, time_terms),
    make_table("Desired_Position", 1, position_terms),
};

} // namespace

const Term_Table& term_table(Variable variable) {
    return tables[static_cast<std::size_t>(variable)];
}

std::string_view variable_name(Variable variable) {
    return term_table(variable).variable_name;
}

Term_Code first_code(Variable variable) {
    return term_table(variable).first_code;
}

Term_Code last_code(Variable variable) {
    const Term_Table& table = term_table(variable);
    return static_cast<Term_Code>(table.first_code + table.term_count - 1);
}

std::string_view term_name(Variable variable, Term_Code code) {
    const Term_Table& table = term_table(variable);
    if (code < table.first_code || code > last_code(variable)) {
        throw std::out_of_range("term code outside its variable's range");
    }
    return table.terms[code - table.first_code];
}

std::optional<Term_Code> find_term(Variable variable, std::string_view term) {
    const Term_Table& table = term_table(variable);
    for (Term_Code index = 0; index < table.term_count; ++index) {
        if (table.terms[index] == term) {
            return static_cast<Term_Code>(table.first_code + index);
        }
    }
    return std::nullopt;
}
