// Looking terms up in the vocabulary's tables, which are the same in every run
// and never read from a file.
#include "rules/rule_vocabulary.h"

#include "console/listing.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

// Codes are turned into terms by term_of and then looked up by term_text, so the two checks share
// the work: a code below the first is refused here, one past the last by term_text. Possession's
// code 4 becomes term 3, and its list has only terms 0 to 2.
std::string_view term_name(Variable variable, Term_Code code) {
    // Term_Code is unsigned: without this check, code 0 of Possession would wrap to term 65535 in
    // term_of.
    if (code < first_code(variable)) {
        throw std::out_of_range("term code outside its variable's range");
    }
    return term_text(variable, term_of(variable, code));
}

std::string_view term_text(Variable variable, Term term) {
    const Term_Table& table = term_table(variable);
    if (term >= table.term_count) {
        throw std::out_of_range("term outside its variable's list");
    }
    return table.terms[term];
}

std::optional<Term> find_term(Variable variable, std::string_view text) {
    const Term_Table& table = term_table(variable);
    const std::string_view* const end = table.terms + table.term_count;
    // The place of the match is the term itself, so one text can give different terms: "NEU" is 3
    // for Puck_Position but 1 for Possession.
    const std::string_view* const found = std::find(table.terms, end, text);
    if (found == end) {
        return std::nullopt;
    }
    return static_cast<Term>(found - table.terms);
}

std::optional<Variable> variable_named(std::string_view name) {
    for (std::size_t place = 0; place < variable_count; ++place) {
        const auto variable = static_cast<Variable>(place);
        if (variable_name(variable) == name) {
            return variable;
        }
    }
    return std::nullopt;
}

std::string csv_header() {
    std::string line;
    for (const Variable input : premises) {
        line.append(variable_name(input)).append(",");
    }
    return line.append(variable_name(conclusion)).append("\n");
}

std::string other_premises_with(Variable variable, std::string_view text) {
    std::vector<std::string_view> names;
    for (const Variable premise : premises) {
        // For Game_Score and "NEU" this keeps Puck_Position and Possession; Desired_Position has
        // that term too but is no premise, so it is not named.
        if (premise != variable && find_term(premise, text)) {
            names.push_back(variable_name(premise));
        }
    }
    return names.empty() ? "" : " (it is a " + listed(names) + " term)";
}
