// Runs of rule numbers, and the numbers used again.
#include "rules/rule_numbers.h"

#include <iterator>

void Rule_Numbers::add(const Rule_Place& place) {
    const auto next = first_uses_.upper_bound(place.number);
    if (next != first_uses_.begin()) {
        Number_Run& run = std::prev(next)->second;
        const auto offset = static_cast<std::uint64_t>(std::int64_t{place.number} -
                                                       std::prev(next)->first);
        if (offset < run.length) {
            const auto [reuse, first] = reused_.try_emplace(place.number);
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
