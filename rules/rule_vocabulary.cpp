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
