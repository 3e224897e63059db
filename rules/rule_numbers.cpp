// Runs of rule numbers, and the numbers more than one run covers.
#include "rules/rule_numbers.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <set>

namespace {

/// Lines below 2^40 (a file of at least a hundred terabytes) and files
/// below 2^24 (more than a command line can name) fit the start's bits.
constexpr unsigned line_bits = 40;
constexpr std::uint64_t line_mask = (std::uint64_t{1} << line_bits) - 1;

} // namespace

std::uint64_t Rule_Numbers::start_of(const Rule_Place& place) {
    return (std::uint64_t{place.file} << line_bits) | (place.line & line_mask);
}

Rule_Place Rule_Numbers::place_in(const Number_Run& run, std::int64_t number) {
    return {static_cast<std::size_t>(run.start >> line_bits),
            (run.start & line_mask) + static_cast<std::uint64_t>(number - run.first),
            static_cast<std::int32_t>(number)};
}

void Rule_Numbers::add(const Rule_Place& place) {
    found_ = false;
    if (!runs_.empty()) {
        Number_Run& last = runs_.back();
        const std::int64_t next = std::int64_t{last.first} + last.length;
        if (place.number == next && start_of(place) == last.start + last.length &&
            last.length < UINT32_MAX) {
            ++last.length;
            return;
        }
    }
    runs_.push_back({place.number, 1, start_of(place)});
}

const std::map<std::int32_t, Uses>& Rule_Numbers::reused() const {
    if (!found_) {
        find_reuses();
        found_ = true;
    }
    return reused_;
}

/// Sweeps the numbers in increasing order with the runs that cover them,
/// kept in reading order; wherever two or more cover a stretch of numbers,
/// each number in it is reused, at a place in each of them.
void Rule_Numbers::find_reuses() const {
    // In place, so that the runs are not held twice. A run lengthened later
    // by a number that goes on from it on the next line is still a run.
    std::deque<Number_Run>& runs = runs_;
    std::sort(runs.begin(), runs.end(),
              [](const Number_Run& one, const Number_Run& other) {
                  return one.first != other.first ? one.first < other.first
                                                  : one.start < other.start;
              });
    using End =
        std::pair<std::int64_t, std::size_t>; // one past its last number, its run
    std::priority_queue<End, std::vector<End>, std::greater<>> ends;
    std::set<std::pair<std::uint64_t, std::size_t>>
        covering; // by start, in reading order
    reused_.clear();
    std::size_t next = 0;
    std::int64_t at = runs.empty() ? 0 : runs.front().first;
    while (next < runs.size() || !ends.empty()) {
        for (; next < runs.size() && runs[next].first == at; ++next) {
            ends.emplace(at + runs[next].length, next);
            covering.emplace(runs[next].start, next);
        }
        const std::int64_t stop =
            std::min(ends.top().first,
                     next < runs.size() ? std::int64_t{runs[next].first} : INT64_MAX);
        for (std::int64_t number = at; covering.size() > 1 && number < stop; ++number) {
            Uses& uses = reused_[static_cast<std::int32_t>(number)];
            for (const auto& [start, run] : covering) {
                uses.add(place_in(runs[run], number));
            }
        }
        at = stop;
        for (; !ends.empty() && ends.top().first == at; ends.pop()) {
            covering.erase({runs[ends.top().second].start, ends.top().second});
        }
        if (ends.empty() && next < runs.size()) {
            at = runs[next].first;
        }
    }
}
