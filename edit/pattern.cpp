// Reading patterns word by word, and telling a word of the wrong variable
// from one that is no term at all.
#include "edit/pattern.h"

#include "console/listing.h"
#include "console/shown_text.h"

#include <algorithm>
#include <vector>

namespace {

// Turns the text of a pattern into optional terms and tests situations against them. Text is split
// into views on blanks, each word is read as a term of the variable at its place, and the first
// complaint ends the reading. The words point into the caller's text, so they are used only while
// it lives. An empty optional stands for "*", which is why a separate flag has to record that a
// fifth word was given at all.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t start = text.find_first_not_of(pattern_blanks);
         start != std::string_view::npos;
         start = text.find_first_not_of(pattern_blanks, start)) {
        // The last word has no blank after it: the search gives npos, which is cut to the text's
        // size.
        const std::size_t end =
            std::min(text.find_first_of(pattern_blanks, start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

std::string premise_names() {
    std::vector<std::string_view> names(premises.size());
    std::transform(premises.begin(), premises.end(), names.begin(), variable_name);
    return listed(names);
}

/// Reads a pattern word: a term of `variable`, or "*" for nothing.
Complaint read_word(Variable variable, std::string_view word,
                    std::optional<Term>& term) {
    // Cleared first, so after a complaint `term` looks just like "*"; only the complaint tells the
    // two apart.
    term = std::nullopt;
    if (word == any_term) {
        return {};
    }
    Term found = 0;
    Complaint complaint = read_term(variable, word, found);
    if (complaint.empty()) {
        term = found;
    }
    return complaint;
}

// Tests whether a term was found, not its value, so a term numbered 0 counts too.
bool is_term_of_any(std::string_view word) {
    return find_term(conclusion, word) ||
           std::any_of(premises.begin(), premises.end(),
                       [&](Variable premise) { return find_term(premise, word); });
}

} // namespace

bool Pattern::matches(const Situation& situation, std::optional<Term> current) const {
    for (std::size_t place = 0; place < terms.size(); ++place) {
        if (terms.at(place) && *terms.at(place) != situation.at(place)) {
            return false;
        }
    }
    // With "* * * *" a situation without a rule matches, which lets --set add one. With "* * * *
    // *" it fails on the empty `current`, while one concluding NEU passes.
    return !concluded ||
           (current && (!desired_position || *desired_position == *current));
}

// Fills `pattern` as it goes, so after a complaint it may be half changed and must not be used.
Complaint read_pattern(std::string_view text, Pattern& pattern) {
    static_assert(premises.size() == 4, "the complaint below counts the words");
    const std::vector<std::string_view> words = words_of(text);
    if (words.size() != premises.size() && words.size() != premises.size() + 1) {
        return "a pattern is four words, one for each of " + premise_names() +
               ", and perhaps a fifth for " + std::string(variable_name(conclusion));
    }
    for (std::size_t place = 0; place < premises.size(); ++place) {
        if (Complaint complaint =
                read_word(premises.at(place), words[place], pattern.terms.at(place));
            !complaint.empty()) {
            return complaint;
        }
    }
    pattern.concluded = words.size() > premises.size();
    // Reset in case `pattern` held an earlier reading: with four words nothing else would clear
    // it.
    pattern.desired_position = std::nullopt;
    return pattern.concluded
               ? read_word(conclusion, words.back(), pattern.desired_position)
               : Complaint{};
}

// A lone file name such as notes.txt gives true. "* SDEF" gives false, being short but made of
// known words, and so does empty text, which has no word to object to.
bool looks_expanded(std::string_view text) {
    const std::vector<std::string_view> words = words_of(text);
    return words.size() < premises.size() &&
           std::any_of(words.begin(), words.end(), [](std::string_view word) {
               return word != any_term && !is_term_of_any(word);
           });
}

// Writes `term` only on success; on a complaint the caller's value stands.
Complaint read_term(Variable variable, std::string_view text, Term& term) {
    if (const std::optional<Term> found = find_term(variable, text)) {
        term = *found;
        return {};
    }
    return in_quotes(text) + " is not a " + std::string(variable_name(variable)) +
           " term" + other_premises_with(variable, text);
}
