// Which rule numbers a rule base uses more than once, and where. Numbers used
// one after the other on consecutive lines, as a batch is, take one run
// together, and a run takes 16 bytes: memory grows with the runs, a few bytes
// a rule at most, never with the places the rules stand at.
#pragma once

#include "rules/rule_base.h"

#include <cstdint>
#include <deque>
#include <map>

class Rule_Numbers {
public:
    /// Counts a use of the place's number; one that goes on from the run
    /// before it, on the next line of the same file, lengthens that run.
    void add(const Rule_Place& place);

    /// Rule numbers used more than once, in increasing order, with their
    /// uses in the order read; worked out from the runs when first asked.
    const std::map<std::int32_t, Uses>& reused() const;

private:
    /// Rule numbers from `first` on, used in that order on consecutive lines
    /// of one file from the line `start` gives.
    struct Number_Run {
        std::int32_t first;
        std::uint32_t length;
        /// The file in the top bits and the line below, so that runs sort
        /// in the order they were read.
        std::uint64_t start;
    };
    static_assert(sizeof(Number_Run) == 16, "a run takes 16 bytes");

    static std::uint64_t start_of(const Rule_Place& place);
    static Rule_Place place_in(const Number_Run& run, std::int64_t number);
    void find_reuses() const;

    /// In reading order until the reuses are found, then by first number. A
    /// deque grows without copying itself, which would double the peak.
    mutable std::deque<Number_Run> runs_;
    mutable std::map<std::int32_t, Uses> reused_;
    mutable bool found_ = true;
};
