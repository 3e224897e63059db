// Looking terms up in the vocabulary's tables, which are the same in every run
// and never read from a file.
#include "rules/rule_vocabulary.h"

#include <stdexcept>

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
