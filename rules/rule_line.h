// The rule line, the one text format of a rule file: written by the batch
// writer and read back by every reader from the same pieces.
#pragma once

#include "rules/rule.h"
#include "rules/rule_vocabulary.h"
#include "rules/situation.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace rule_line {

// A line is: "RULE ", the number, then for each variable in rule order its
// lead, its name, " IS " and its term, and last ");".
inline constexpr std::string_view keyword = "RULE ";
inline constexpr std::string_view leads[variable_count] = {
    ": IF (", ") AND (", ") AND (", ") AND (", ") THEN ("};
inline constexpr std::string_view is_keyword = " IS ";
inline constexpr std::string_view end = ");";
/// "-2147483648"
inline constexpr std::size_t longest_number =
    std::numeric_limits<std::int32_t>::digits10 + 2;

} // namespace rule_line

/// The longest rule line with its line end: every variable's longest term and
/// the number -2147483648.
constexpr std::size_t longest_rule_line = [] {
    std::size_t length = rule_line::keyword.size() + rule_line::longest_number +
                         rule_line::end.size() + 1;
    for (std::size_t place = 0; place < variable_count; ++place) {
        const auto variable = static_cast<Variable>(place);
        length += rule_line::leads[place].size() + variable_name(variable).size() +
                  rule_line::is_keyword.size() + longest_term(variable);
    }
    return length;
}();
static_assert(longest_rule_line == 149, "the longest line, counted by hand");

/// Appends the line of `rule`, ending in a line end, to `line_buffer`;
/// throws std::out_of_range for a code outside its variable.
void format_rule_line(std::string& line_buffer, const Rule& rule);

/// A rule line for each situation that has a conclusion, in situation order,
/// numbered on from `start` as rule_writer numbers.
std::string rule_lines(const Situation_Conclusions& conclusions, std::int32_t start);

/// A rule read from a line, or what is wrong with the line.
struct Parsed_Rule_Line {
    std::optional<Rule> rule;
    std::string error;
};

/// Reads one line, without its line end, exactly as format_rule_line writes
/// it; a CR before the line end, as on Windows, is allowed.
Parsed_Rule_Line parse_rule_line(std::string_view line);
