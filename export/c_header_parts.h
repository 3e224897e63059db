// The pieces both C headers are made of, the double one and the float one
// for small machines: literals, lines wrapped before the 80th column, the
// opening comment, the peaks' macros, the conclusions' table and the
// function's first line.
#pragma once

#include "engine/controller.h"
#include "export/engine_formats.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// How a header writes its numbers and where its tables live.
struct Header_Style {
    /// "double" or "float".
    std::string_view number;
    /// A finite number as a literal of that type.
    std::string (*literal)(double value);
    /// What stands between a table's brackets and its " = {": "" where
    /// tables live with other constants, or a macro that puts them in flash.
    std::string table_place;
};

/// A double as a C literal that reads back as exactly it, -0 too; finite.
std::string c_number(double value);

/// Items separated by `joint` and a blank, wrapped before the 80th column:
/// the first line after `first`, the others after `indent`.
std::string wrapped(const std::vector<std::string>& items, std::string_view first,
                    std::string_view indent, std::string_view joint = ",");

/// A paragraph of the opening comment, wrapped at its blanks.
std::string comment_lines(std::string_view paragraph);

/// Numbers as `literal` writes them, wrapped, each line after `indent`.
std::string number_lines(const std::vector<double>& numbers, std::string_view indent,
                         std::string (*literal)(double) = c_number);

/// `text` with every letter changed by `change` (std::toupper, std::tolower).
std::string in_case(std::string_view text, int (*change)(int));

/// The function's parameters, in rule order: "puck_position, possession, ...".
std::string parameter_list();

/// The opening comment: what the function answers and how to call it, its
/// terms and peaks, and `closing`, the header's own paragraphs, already
/// lines of the comment.
std::string opening_comment(const Engine_Source& source, const Header_Style& style,
                            std::string_view closing);

/// A macro for each term's peak: HOCKEY_PUCK_POSITION_SDEF.
std::string peak_macros(const Engine_Source& source, const Header_Style& style);

/// For each situation, in the order the index in the function counts them,
/// one bit for each Desired_Position term its rules conclude.
std::string conclusion_table(const Engine_Source& source, const Header_Style& style);

/// The index of the situation of held terms a, b, c and d, as
/// situation_index counts.
std::string situation_expression();

/// The function's first line, wrapped: "static inline double NAME(double
/// puck_position, ...)".
std::string signature(std::string_view name, std::string_view number);
