// Numbering situations as mixed-radix numbers whose digits are premise terms.
#include "rules/situation.h"

Situation situation_of(const Rule& rule) {
    Situation situation{};
    for (std::size_t place = 0; place < premises.size(); ++place) {
        situation[place] = rule.term(premises[place]);
    }
    return situation;
}

Rule rule_for(std::int32_t number, const Situation& situation, Term desired) {
    Rule rule{number, {}};
    for (std::size_t place = 0; place < premises.size(); ++place) {
        rule.set_term(premises[place], situation[place]);
    }
    rule.set_term(conclusion, desired);
    return rule;
}

// Takes each term as a digit in the base of its variable's term count: SDEF OWN TIE 3RD, terms 1 0
// 1 2, goes 1, 3, 10, 42. Terms must lie within their lists, which is not checked; a larger one
// would give another situation's index.
std::size_t situation_index(const Situation& situation) {
    std::size_t index = 0;
    for (std::size_t place = 0; place < premises.size(); ++place) {
        const Variable premise = premises[place];
        index = index * term_count(premise) + situation[place];
    }
    return index;
}

Situation situation_at(std::size_t index) {
    Situation situation{};
    // The last premise varies fastest, so its digit comes off first: 42 leaves 3RD and 10, then
    // TIE and 3, OWN and 1, SDEF. The test comes before the decrement, so the unsigned place ends
    // the loop after 0.
    for (std::size_t place = situation.size(); place-- > 0;) {
        const Variable premise = premises[place];
        situation[place] = static_cast<Term>(index % term_count(premise));
        index /= term_count(premise);
    }
    return situation;
}

std::string situation_terms(const Situation& situation) {
    std::string terms;
    for (std::size_t place = 0; place < situation.size(); ++place) {
        // term_text throws std::out_of_range for a term outside its premise's list.
        terms.append(place > 0 ? " " : "")
            .append(term_text(premises[place], situation[place]));
    }
    return terms;
}
