// What a set of rule files says taken together: every rule read, with its
// place, gathered per situation and conclusion in reading order. Memory grows
// with the situations, never with the number of lines read.
#pragma once

#include "rules/rule.h"
#include "rules/situation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// How many places are kept for listing one conclusion or one rule number.
constexpr std::size_t places_kept = 5;

/// Where a rule stands: its file, by its place among the files read, its
/// line from 1, and its number.
struct Rule_Place {
    std::size_t file;
    std::uint64_t line;
    std::int32_t number;

    /// Whether this place was read before `other`.
    bool before(const Rule_Place& other) const {
        return file != other.file ? file < other.file : line < other.line;
    }
};

/// The rules that say the same thing: how many, the first few places, and
/// the last.
struct Uses {
    std::uint64_t count = 0;
    std::vector<Rule_Place> places;
    Rule_Place last{};

    void add(const Rule_Place& place);
};

/// Which of a situation's rules decides it: the first read, or the last.
enum class Keep : std::uint8_t { first, last };

class Rule_Base {
public:
    /// Starts the next file, named as messages show it; its place is the
    /// number of files added before it.
    void add_file(std::string label) { labels_.push_back(std::move(label)); }
    /// A rule of the file added last.
    void add(const Rule& rule, const Rule_Place& place);
    void add_malformed_line() { ++malformed_lines_; }

    std::size_t files() const { return labels_.size(); }
    /// The files, named as messages show them.
    const std::vector<std::string>& file_labels() const { return labels_; }
    std::uint64_t rules_read() const { return rules_read_; }
    std::uint64_t malformed_lines() const { return malformed_lines_; }
    /// Rules with the premises and conclusion of an earlier rule.
    std::uint64_t repeated_rules() const;
    std::size_t situations_covered() const;
    std::size_t conflicting_situations() const;

    /// The Desired_Position terms the rules give a situation, in menu order.
    std::vector<Term> conclusions(std::size_t situation) const;
    const Uses& uses(std::size_t situation, Term desired_position) const;
    /// The conclusion of the situation's first or last rule; nothing where no
    /// rule speaks to it.
    std::optional<Term> kept(std::size_t situation, Keep keep) const;
    /// One rule for each situation and conclusion, in the order first read,
    /// numbered as its first; with `keep`, only the conclusion it keeps.
    std::vector<Rule> distinct_rules(std::optional<Keep> keep = std::nullopt) const;

    /// "FILE:LINE", as every message shows a place.
    std::string place_text(const Rule_Place& place) const;

private:
    /// By situation, then by Desired_Position.
    std::array<std::array<Uses, term_count(conclusion)>, situation_count>
        conclusions_{};
    std::vector<std::string> labels_;
    std::uint64_t rules_read_ = 0;
    std::uint64_t malformed_lines_ = 0;
};
