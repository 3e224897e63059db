// What a set of rule files says taken together: which game situations its
// rules cover, with which desired positions, and where it repeats itself.
// Memory grows with the situations and the distinct rule numbers, never with
// the number of lines read; numbers first used one after the other on
// consecutive lines, as a batch is, take one entry together.
#pragma once

#include "rules/rule_line.h"
#include "rules/situation.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

/// How many places are kept for listing one conclusion or one rule number.
constexpr std::size_t places_kept = 5;

/// Where a rule stands: its file, by its place on the command line, and line.
struct Rule_Place {
    std::size_t file;
    std::uint64_t line;
    std::int32_t number;
};

/// The rules that say the same thing: how many, and the first few places.
struct Uses {
    std::uint64_t count = 0;
    std::vector<Rule_Place> places;

    void add(const Rule_Place& place);
};

class Rule_Base {
public:
    void add(const Rule& rule, const Rule_Place& place);
    void add_malformed_line() { ++malformed_lines_; }

    std::uint64_t rules_read() const { return rules_read_; }
    std::uint64_t malformed_lines() const { return malformed_lines_; }
    /// Rules with the premises and conclusion of an earlier rule.
    std::uint64_t repeated_rules() const { return repeated_rules_; }
    std::size_t situations_covered() const;
    std::size_t conflicting_situations() const;

    /// The Desired_Position codes the rules give a situation, in order.
    std::vector<Term_Code> conclusions(std::size_t situation) const;
    const Uses& uses(std::size_t situation, Term_Code desired_position) const;
    /// Rule numbers used more than once, in increasing order, with their uses.
    const std::map<std::int32_t, Uses>& reused_numbers() const {
        return reused_numbers_;
    }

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

    /// Counts a use of the place's number: the first use of a number extends
    /// the run it follows, when it stands on the line after that run's last,
    /// or opens a run of its own; a later use is a reuse, and the number's
    /// first place, found from its run, is listed before it.
    void add_number(const Rule_Place& place);

    /// By situation, then by Desired_Position.
    std::array<std::array<Uses, term_count(conclusion)>, situation_count>
        conclusions_{};
    /// Every number used so far lies in exactly one run; keyed by its first.
    std::map<std::int32_t, Number_Run> first_uses_;
    /// Only numbers used more than once; they stay in their runs as well.
    std::map<std::int32_t, Uses> reused_numbers_;
    std::uint64_t rules_read_ = 0;
    std::uint64_t malformed_lines_ = 0;
    std::uint64_t repeated_rules_ = 0;
};
