// Gathering rules into situations and conclusions as they stream past.
#include "rules/rule_base.h"

#include <algorithm>
#include <numeric>

// Sorts each rule into a cell for its situation and conclusion, and answers all questions from
// those cells. A cell keeps a count, the first few places and the last one. Rules have to arrive
// in reading order, because the front place is taken as the earliest and the last as the latest. A
// count above zero means at least one place is stored, so code that goes through conclusions() may
// call front() on what it finds.
void Uses::add(const Rule_Place& place) {
    if (places.size() < places_kept) {
        places.push_back(place);
    }
    // Updated even when the list of places is full, since kept() compares it for Keep::last.
    last = place;
    ++count;
}

// The rule itself is not stored: its terms survive as the cell's two indexes and its number as
// part of the place.
void Rule_Base::add(const Rule& rule, const Rule_Place& place) {
    ++rules_read_;
    conclusions_.at(situation_index(situation_of(rule)))
        .at(rule.term(conclusion))
        .add(place);
}

std::uint64_t Rule_Base::repeated_rules() const {
    std::uint64_t repeated = 0;
    for (const auto& situation : conclusions_) {
        repeated =
            std::accumulate(situation.begin(), situation.end(), repeated,
                            [](std::uint64_t sum, const Uses& same) {
                                // A cell with 4 uses adds 3 repeats. An empty one needs the test,
                                // as 0 - 1 would wrap to a huge unsigned number.
                                return sum + (same.count > 0 ? same.count - 1 : 0);
                            });
    }
    return repeated;
}

std::size_t Rule_Base::situations_covered() const {
    std::size_t covered = 0;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        covered += conclusions(situation).empty() ? 0 : 1;
    }
    return covered;
}

std::size_t Rule_Base::conflicting_situations() const {
    std::size_t conflicts = 0;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        conflicts += conclusions(situation).size() > 1 ? 1 : 0;
    }
    return conflicts;
}

std::vector<Term> Rule_Base::conclusions(std::size_t situation) const {
    std::vector<Term> terms;
    for (const Term term : Terms_Of(conclusion)) {
        if (uses(situation, term).count > 0) {
            // cppcheck-suppress useStlAlgorithm ; Terms_Of is no iterator range
            terms.push_back(term);
        }
    }
    return terms;
}

const Uses& Rule_Base::uses(std::size_t situation, Term desired_position) const {
    return conclusions_.at(situation).at(desired_position);
}

std::optional<Term> Rule_Base::kept(std::size_t situation, Keep keep) const {
    std::optional<Term> kept;
    for (const Term term : conclusions(situation)) {
        const Uses& candidate = uses(situation, term);
        const bool better =
            !kept ||
            (keep == Keep::first ? candidate.places.front().before(
                                       uses(situation, *kept).places.front())
                                 : uses(situation, *kept).last.before(candidate.last));
        if (better) {
            kept = term;
        }
    }
    return kept;
}

std::vector<Rule> Rule_Base::distinct_rules(std::optional<Keep> keep) const {
    std::vector<std::pair<Rule_Place, Rule>> firsts;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        const Situation premises_terms = situation_at(situation);
        const std::vector<Term> all = conclusions(situation);
        const std::optional<Term> kept_term =
            keep ? kept(situation, *keep) : std::nullopt;
        // No kept term means either that no choice was asked for or that the situation has no
        // rules, and then the full list is empty too.
        const std::vector<Term> written =
            kept_term ? std::vector<Term>{*kept_term} : all;
        for (const Term term : written) {
            // Even a conclusion chosen by Keep::last takes its number and its position from its
            // first use.
            const Rule_Place& first = uses(situation, term).places.front();
            firsts.emplace_back(first, rule_for(first.number, premises_terms, term));
        }
    }
    // The loop above collects by situation, so the places are carried along to restore reading
    // order here.
    std::sort(firsts.begin(), firsts.end(), [](const auto& one, const auto& other) {
        return one.first.before(other.first);
    });
    std::vector<Rule> rules;
    rules.reserve(firsts.size());
    for (const auto& [place, rule] : firsts) {
        rules.push_back(rule);
    }
    return rules;
}

std::string Rule_Base::place_text(const Rule_Place& place) const {
    return labels_.at(place.file) + ":" + std::to_string(place.line);
}
