// What the programs say of a rule base, each in one form: its counts with
// their labels, its conflicts, and the places of the rules that say one thing.
#pragma once

#include "rules/rule_base.h"
#include "rules/rule_numbers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// One of the counts that sum a rule base up, with its label.
struct Count {
    std::string_view label;
    std::string value;
    /// What stands on a line of its own under it, two blanks in: where the
    /// things counted are; "" for nothing.
    std::string below = {};
};

/// Rules read, files, situations covered ("24 of 252"), conflicting
/// situations, rules repeated word for word, rule numbers used more than
/// once, and malformed lines, in that order.
std::vector<Count> counts_of(const Rule_Base& base, const Rule_Numbers& numbers);

/// The counts, a line each: the label and a colon, and the values in one
/// column, two blanks after the longest label; then what stands below a
/// count, if anything.
std::string counts_text(const std::vector<Count>& counts);

/// One of the conclusions that a situation's rules disagree on, and where
/// the rules that give it stand.
struct Given_Conclusion {
    Term term;
    Uses uses;
};

/// A situation whose rules disagree, and each conclusion they give, in menu
/// order.
struct Conflict {
    std::size_t situation;
    std::vector<Given_Conclusion> conclusions;
};

/// Every conflict of the rule base, in situation order.
std::vector<Conflict> conflicts_of(const Rule_Base& base);

/// "(+3 more)" for things beyond those listed, or "" when none is left.
std::string more_than_listed(std::uint64_t more);

/// "(+3 more)" for the places beyond those kept, or "".
std::string more_places(const Uses& uses);

/// A conflict as the programs list it: its heading ("Conflict in SDEF OWN
/// BEH 1ST:"), then each place kept of each conclusion's rules
/// ("rules.txt:1: RULE 0 -> NEU"), and "(+3 more) -> NEU" after them.
struct Conflict_Listing {
    std::string heading;
    std::vector<std::string> lines;
};

/// How a place names its file: by its name, as messages do, or by its
/// number from 1 in the order read ("2:13"), where the files are named once
/// apart, so that a long name is not repeated at every place.
enum class File_Naming : bool { by_name, by_number };

Conflict_Listing conflict_listing(const Rule_Base& base, const Conflict& conflict,
                                  File_Naming files = File_Naming::by_name);

/// The places kept, as FILE:LINE, between `separator`s, and "(+N more)"
/// after them: "rules.txt:1, rules.txt:13 (+3 more)".
std::string places_listed(const Rule_Base& base, const Uses& uses,
                          std::string_view separator);
