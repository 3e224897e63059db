// Which rule numbers a rule base uses more than once, and where. Numbers
// first used one after the other on consecutive lines, as a batch is, take
// one entry together, so memory grows with the runs of numbers, not the lines.
#pragma once

#include "rules/rule_base.h"

#include <cstdint>
#include <map>

class Rule_Numbers {
public:
    /// Counts a use of the place's number: the first use of a number extends
    /// the run it follows, when it stands on the line after that run's last,
    /// or opens a run of its own; a later use is a reuse, and the number's
    /// first place, found from its run, is listed before it.
    void add(const Rule_Place& place);

    /// Rule numbers used more than once, in increasing order, with their uses.
    const std::map<std::int32_t, Uses>& reused() const { return reused_; }

private:
    /// A run of rule numbers: the key of first_uses_ and the `length - 1`
    /// numbers after it, first used in that order on consecutive lines of one
    /// file from `first_line` on. A batch is one run, and so are passes that
    /// number on into the same file.
    struct Number_Run {
        std::uint64_t length;
        std::size_t file;
        std::uint64_t first_line;
    };

    /// Every number used so far lies in exactly one run; keyed by its first.
    std::map<std::int32_t, Number_Run> first_uses_;
    /// Only numbers used more than once; they stay in their runs as well.
    std::map<std::int32_t, Uses> reused_;
};
