// Reading rule files back, for every program that takes a rule base in: each
// well-formed line as a rule with its place, each malformed one with what is
// wrong with it.
#pragma once

#include "rules/rule_line.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

/// Where a line stands: its file, by its place among the files read, and its
/// line number from 1.
struct Line_Place {
    std::size_t file;
    std::uint64_t line;
};

/// Reads rule files one after another; the name "-" reads standard input.
class Rule_File_Reading {
public:
    using On_Rule = std::function<void(const Rule&, const Line_Place&)>;
    using On_Malformed = std::function<void(const Line_Place&, std::string_view error)>;

    Rule_File_Reading(std::FILE* standard_input, On_Rule on_rule,
                      On_Malformed on_malformed);

    /// Hands on every line of the file; returns why it could not be read
    /// through, when it could not (lines before the failure are handed on).
    std::error_code read(const std::string& name);

    /// "FILE:LINE" as messages show a place, standard input as "<stdin>".
    std::string place_text(const Line_Place& place) const;

    /// The files read so far, named as messages show them.
    const std::vector<std::string>& labels() const { return labels_; }

private:
    std::error_code read_lines(std::FILE* file);

    std::FILE* standard_input_;
    On_Rule on_rule_;
    On_Malformed on_malformed_;
    std::vector<std::string> labels_;
};
