// Gathering rules into situations and rule numbers as they stream past.
#include "check/rule_base.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

// Rule_Base::add indexes with the result unchecked, so the code handed in has to be one of
// Desired_Position's.
std::size_t desired_index(Term_Code desired_position) {
    return desired_position - first_code(Variable::Desired_Position);
}

} // namespace

void Uses::add(const Rule_Place& place) {
    // Only the list stops growing; the count goes on, so seven uses leave five places and a count
    // of 7.
    if (places.size() < places_kept) {
        places.push_back(place);
    }
    ++count;
}

void Rule_Base::add(const Rule& rule, const Rule_Place& place) {
    ++rules_read_;
    Uses& same = conclusions_[situation_index(situation_of(rule))]
                             [desired_index(rule.code(Variable::Desired_Position))];
    // The count must be read before add() raises it, or the first rule of its kind would count as
    // a repeat. Three equal rules make two repeats.
    repeated_rules_ += same.count > 0 ? 1 : 0;
    same.add(place);

    add_number(place);
}

void Rule_Base::add_number(const Rule_Place& place) {
    // `next` is the first run that starts after the number, so the run before it is the only one
    // that can hold the number or be extended by it.
    const auto next = first_uses_.upper_bound(place.number);
    if (next != first_uses_.begin()) {
        Number_Run& run = std::prev(next)->second;
        // Widened first, because the difference of two 32-bit numbers may not fit in 32 bits. It
        // is not negative, since the run's key is at most the number.
        const auto offset = static_cast<std::uint64_t>(std::int64_t{place.number} -
                                                       std::prev(next)->first);
        if (offset < run.length) {
            const auto [reuse, first] = reused_numbers_.try_emplace(place.number);
            if (first) {
                reuse->second.add({run.file, run.first_line + offset, place.number});
            }
            reuse->second.add(place);
            return;
        }
        if (offset == run.length && place.file == run.file &&
            place.line == run.first_line + offset) {
            ++run.length;
            return;
        }
    }
    first_uses_.emplace_hint(next, place.number, Number_Run{1, place.file, place.line});
}

std::size_t Rule_Base::situations_covered() const {
    return static_cast<std::size_t>(
        std::count_if(conclusions_.begin(), conclusions_.end(), [](const auto& uses) {
            return std::any_of(uses.begin(), uses.end(),
                               [](const Uses& one) { return one.count > 0; });
        }));
}

std::size_t Rule_Base::conflicting_situations() const {
    std::size_t conflicts = 0;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        conflicts += conclusions(situation).size() > 1 ? 1 : 0;
    }
    return conflicts;
}

std::vector<Term_Code> Rule_Base::conclusions(std::size_t situation) const {
    std::vector<Term_Code> codes;
    // Going through the codes upwards gives each at most once and in order, so more than one entry
    // means that rules disagree, not that a rule is repeated.
    for (Term_Code code = first_code(Variable::Desired_Position);
         code <= last_code(Variable::Desired_Position); ++code) {
        if (uses(situation, code).count > 0) {
            codes.push_back(code);
        }
    }
    return codes;
}

const Uses& Rule_Base::uses(std::size_t situation, Term_Code desired_position) const {
    return conclusions_.at(situation).at(desired_index(desired_position));
}
