// The pieces both C headers share: literals and wrapped lines, the opening
// comment, the peaks' macros, the conclusions' table and the function's
// first line.
#include "export/c_header_parts.h"

#include "console/number_text.h"
#include "console/version.h"
#include "engine/evaluation.h"
#include "rules/situation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Builds the text of the pieces that make up a generated C header, from a controller's terms and
// rules and a style that says how numbers are written. The functions keep no state and return
// strings for the caller to join. wrapped breaks lists into lines for most of them, and in_case
// makes the macro and parameter names. The table from conclusion_table and the index from
// situation_expression belong together: both must number the situations alike. This array fixes
// the order in which the variables are listed, the conclusion last.
constexpr std::array<Variable, variable_count> variables_in_rule_order = {
    premises[0], premises[1], premises[2], premises[3], conclusion};

/// Outside text made harmless in a block comment: only printable ASCII, and
/// no sequence that ends the comment, opens another or makes a trigraph.
std::string comment_text(std::string_view text) {
    std::string safe;
    for (const char byte : text) {
        // Unsigned, so that a byte from 0x80 up is printed as two hex digits and not as a
        // sign-extended number.
        const auto code = static_cast<unsigned char>(byte);
        const bool breaks = !safe.empty() && ((safe.back() == '*' && byte == '/') ||
                                              (safe.back() == '/' && byte == '*') ||
                                              (safe.back() == '?' && byte == '?'));
        if (breaks) {
            safe.push_back('\\');
        }
        // A line break is escaped too, as \x0a, which keeps the text on one line of the comment.
        if (code < 0x20 || code > 0x7e) {
            // Room for the backslash, the x, two digits and the closing null; code is at most
            // 0xff, so nothing is cut.
            std::array<char, 5> escape{};
            (void)std::snprintf(escape.data(), escape.size(), "\\x%02x", code);
            safe.append(escape.data());
        } else {
            safe.push_back(byte);
        }
    }
    return safe;
}

/// Puck_Position as the function's parameter: puck_position.
std::string parameter_of(Variable variable) {
    return in_case(variable_name(variable), std::tolower);
}

/// The macro naming a term's peak: HOCKEY_PUCK_POSITION_SDEF.
std::string peak_macro(std::string_view name, Variable variable, std::size_t term) {
    return in_case(std::string(name) + "_" + std::string(variable_name(variable)) +
                       "_" + std::string(term_text(variable, static_cast<Term>(term))),
                   std::toupper);
}

/// Each variable's terms and their peaks, a line or more each.
std::string peak_listing(const Controller& controller) {
    std::string text;
    for (const Variable variable : variables_in_rule_order) {
        const std::vector<Triangle>& terms = controller.terms_of(variable);
        std::vector<std::string> items;
        for (std::size_t term = 0; term < terms.size(); ++term) {
            items.push_back(std::string(term_text(variable, static_cast<Term>(term))) +
                            " " + number_text(terms[term].peak));
        }
        std::string first = " *   " + std::string(variable_name(variable));
        // Pads the name to column 24, the width of the indent on the next line, so that wrapped
        // lines align. Puck_Position gives 18 characters and gets 6 blanks; a variable name over
        // 19 characters would be cut.
        first.resize(24, ' ');
        text.append(wrapped(items, first, " *" + std::string(22, ' ')));
    }
    return text;
}

} // namespace

std::string c_number(double value) {
    // Minus zero equals 0.0, so signbit has to tell them apart. The decimal point matters: in C,
    // -0 is an integer and loses the sign.
    if (value == 0.0 && std::signbit(value)) {
        return "-0.0";
    }
    return fcl_number_text(value);
}

// Fills lines up to 79 characters and never splits an item, so an item too long for a line runs
// past the limit. The joint follows each item but the last and counts towards the width.
std::string wrapped(const std::vector<std::string>& items, std::string_view first,
                    std::string_view indent, std::string_view joint) {
    std::string text;
    std::string line(first);
    // Tells whether the line holds an item yet, not whether it holds text: the first item after an
    // indent takes no blank and is placed whatever its length.
    bool line_empty = true;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const std::string item =
            items[index] + std::string(index + 1 < items.size() ? joint : "");
        // The 1 is the blank between items: on a line of 70 characters an item of 8 still fits,
        // making 79, and one of 9 moves on.
        if (!line_empty && line.size() + 1 + item.size() > 79) {
            text.append(line).append("\n");
            line = indent;
            line_empty = true;
        }
        line.append(line_empty ? "" : " ").append(item);
        line_empty = false;
    }
    // Writes the line still being filled, so even an empty list gives one line, with just its
    // opening text.
    return text.append(line).append("\n");
}

std::string comment_lines(std::string_view paragraph) {
    std::vector<std::string> words;
    // Words must be parted by single blanks; a doubled one would yield an empty word and show as
    // an extra blank.
    for (std::size_t at = 0; at < paragraph.size();) {
        const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        words.emplace_back(paragraph.substr(at, end - at));
        at = end + 1;
    }
    return wrapped(words, " * ", " * ", "");
}

std::string number_lines(const std::vector<double>& numbers, std::string_view indent,
                         std::string (*literal)(double)) {
    std::vector<std::string> items(numbers.size());
    std::transform(numbers.begin(), numbers.end(), items.begin(), literal);
    return wrapped(items, indent, indent);
}

std::string in_case(std::string_view text, int (*change)(int)) {
    std::string changed(text);
    // The case functions of <cctype> take an int that must be in the range of unsigned char, so
    // the letter is cast before the call and back after it.
    std::transform(changed.begin(), changed.end(), changed.begin(), [&](char letter) {
        return static_cast<char>(change(static_cast<unsigned char>(letter)));
    });
    return changed;
}

// Goes through premises in the same order as signature, so the call shown in the comment matches
// the function's parameters.
std::string parameter_list() {
    std::string list;
    for (const Variable premise : premises) {
        list.append(list.empty() ? "" : ", ").append(parameter_of(premise));
    }
    return list;
}

// The command line comes from outside and goes through comment_text; the name and the closing are
// put in as they stand. A closing that is not empty must bring its own " * " and end its last
// line.
std::string opening_comment(const Engine_Source& source, const Header_Style& style,
                            std::string_view closing) {
    const Controller& controller = source.controller;
    const std::string name(source.name);
    // SDEF OWN BEH 1ST.
    const Situation example = {1, 0, 0, 0};
    std::vector<std::string> peak_names;
    std::string example_terms;
    // Fills the macros of the example call and the terms named in the prose from one situation, so
    // that the two agree.
    for (std::size_t place = 0; place < premises.size(); ++place) {
        peak_names.push_back(peak_macro(name, premises[place], example[place]));
        example_terms.append(place == 0 ? "" : " ")
            .append(term_text(premises[place], example[place]));
    }
    // The bracket joins the last item before wrapping, so it counts towards the width and cannot
    // end up alone on a line.
    peak_names.back().append(")");
    const std::string no_rule = std::isnan(controller.default_value)
                                    ? "NaN"
                                    : number_text(controller.default_value);
    return "/* " + name +
           ": a fuzzy-logic ice-hockey positioning controller as one C\n"
           " * function. Written by rule_export " +
           std::string(suite_version()) + " of the rule_writer suite, run as\n *   " +
           comment_text(source.command_line) + "\n *\n * Call\n *   " +
           std::string(style.number) + " position = " + name + "(" + parameter_list() +
           ");\n" +
           comment_lines("for the Desired_Position the rules give: Mamdani, minimum "
                         "and maximum, the centroid over " +
                         std::to_string(controller.resolution) +
                         " points. Each variable runs from its first term's peak to "
                         "its last; the terms in menu order, with their peaks:") +
           peak_listing(controller) +
           comment_lines(peak_macro(name, Variable::Puck_Position, 0) +
                         " and the like name the peaks, so that") +
           wrapped(peak_names, " *   " + name + "(",
                   " *   " + std::string(name.size() + 1, ' ')) +
           comment_lines("answers for " + example_terms +
                         ". An input beyond its range is " +
                         (controller.clamp ? "taken at the nearest end"
                                           : "measured as it stands") +
                         ", and NaN counts for nothing; where no rule fires the "
                         "answer is " +
                         no_rule + ".") +
           std::string(closing) + " */\n";
}

std::string peak_macros(const Engine_Source& source, const Header_Style& style) {
    std::string text =
        "\n/* Each term's peak, for the inputs and from the answer. */\n";
    for (const Variable variable : variables_in_rule_order) {
        const std::vector<Triangle>& terms = source.controller.terms_of(variable);
        for (std::size_t term = 0; term < terms.size(); ++term) {
            // A negative literal is put in brackets, -0.5 as (-0.5), so that the minus stays with
            // its number wherever the macro is used in an expression.
            const std::string peak = style.literal(terms[term].peak);
            text.append("#define " + peak_macro(source.name, variable, term) + " " +
                        (peak.front() == '-' ? "(" + peak + ")" : peak) + "\n");
        }
    }
    return text;
}

std::string conclusion_table(const Engine_Source& source, const Header_Style& style) {
    static_assert(term_count(conclusion) <= 8, "a bit a term in an unsigned char");
    // A situation that no rule covers keeps 0, that is, no conclusion.
    std::vector<unsigned> bits(situation_count, 0);
    for (const Rule& rule : source.controller.rules) {
        // Rules for the same situation are merged: terms 0 and 2 give 1 | 4 = 5, and a repeated
        // rule changes nothing. at throws if the index is out of range.
        bits.at(situation_index(situation_of(rule))) |= 1U << rule.term(conclusion);
    }
    std::string text =
        "\n/* The Desired_Position terms each situation's rules conclude, a bit "
        "each. */\nstatic const unsigned char " +
        std::string(source.name) + "_conclusions_[" + std::to_string(situation_count) +
        "]" + style.table_place + " = {\n";
    // Twelve values a row. The last value takes no comma and ends its row even when the row is
    // short.
    for (std::size_t index = 0; index < bits.size(); ++index) {
        text.append(index % 12 == 0 ? "    " : " ")
            .append(std::to_string(bits[index]))
            .append(index + 1 < bits.size() ? "," : "")
            .append(index % 12 == 11 || index + 1 == bits.size() ? "\n" : "");
    }
    return text.append("};\n");
}

// Nests the index so that the last premise varies fastest: (((held[0][a]) * n1 + held[1][b]) * n2
// + held[2][c]) * n3 + held[3][d], where n1 to n3 are the term counts of the later premises. This
// must agree with situation_index, which places the entries of the table.
std::string situation_expression() {
    static_assert(premises.size() == 4, "a loop in the function for each premise");
    const char* const loops[] = {"a", "b", "c", "d"};
    std::string index = std::string("held[0][") + loops[0] + "]";
    for (std::size_t place = 1; place < premises.size(); ++place) {
        // Brackets all that has been built so far, so that the multiplication applies to the whole
        // sum and not to its last part.
        index.insert(0, "(");
        index.append(") * ")
            .append(std::to_string(term_count(premises[place])))
            .append(" + held[")
            .append(std::to_string(place))
            .append("][")
            .append(loops[place])
            .append("]");
    }
    return index;
}

std::string signature(std::string_view name, std::string_view number) {
    std::vector<std::string> parameters(premises.size());
    std::transform(premises.begin(), premises.end(), parameters.begin(),
                   [&](Variable premise) {
                       return std::string(number) + " " + parameter_of(premise);
                   });
    parameters.back().append(")");
    const std::string first =
        "static inline " + std::string(number) + " " + std::string(name) + "(";
    std::string text = wrapped(parameters, first, std::string(first.size(), ' '));
    // Drops the line break that wrapped adds, so the caller decides what follows the closing
    // bracket.
    text.pop_back();
    return text;
}
