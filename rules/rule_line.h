// The rule line, the one text format of a rule file: written by the batch
// writer and read back by the checker from the same pieces.
#pragma once

#include "rules/rule_vocabulary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// One rule: its number and a term code for each variable, indexed by
/// Variable.
struct Rule {
    std::int32_t number;
    std::array<Term_Code, variable_count> codes;

    Term_Code code(Variable variable) const {
        return codes[static_cast<std::size_t>(variable)];
    }
    void set_code(Variable variable, Term_Code code) {
        codes[static_cast<std::size_t>(variable)] = code;
    }
};

/// Room for any rule line with its line end: the longest, with every
/// variable's longest term and the number -2147483648, is 140 bytes.
constexpr std::size_t longest_rule_line = 160;

/// Appends the line of `rule`, ending in a line end, to `line_buffer`;
/// throws std::out_of_range for a code outside its variable.
void format_rule_line(std::string& line_buffer, const Rule& rule);

/// A rule read from a line, or what is wrong with the line.
struct Parsed_Rule_Line {
    std::optional<Rule> rule;
    std::string error;
};

/// Reads one line, without its line end, exactly as format_rule_line writes
/// it; a CR before the line end, as on Windows, is allowed.
Parsed_Rule_Line parse_rule_line(std::string_view line);
