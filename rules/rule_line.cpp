// The rule line, written and read from one list of pieces, so that what the
// writer produces is exactly what every reader accepts.
#include "rules/rule_line.h"

#include "console/shown_text.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using rule_line::is_keyword;
using rule_line::leads;
constexpr std::string_view rule_keyword = rule_line::keyword;
constexpr std::string_view rule_end = rule_line::end;

Variable variable_at(std::size_t place) {
    return static_cast<Variable>(place);
}

/// One variable's part of a rule line for each of its terms: its lead, its
/// name, " IS " and the term, as in ") AND (Game_Score IS TIE".
using Segments = std::vector<std::string>;

// Made once, from the same pieces the reader walks, so that writing a line
// only puts its number and five ready segments together.
const std::array<Segments, variable_count>& line_segments() {
    static const std::array<Segments, variable_count> made = [] {
        std::array<Segments, variable_count> segments;
        for (std::size_t place = 0; place < variable_count; ++place) {
            const Variable variable = variable_at(place);
            for (const Term term : Terms_Of(variable)) {
                segments[place].push_back(std::string(leads[place])
                                              .append(variable_name(variable))
                                              .append(is_keyword)
                                              .append(term_text(variable, term)));
            }
        }
        return segments;
    }();
    return made;
}

// The caller's line has room: no line is longer than longest_rule_line.
char* put(char* at, std::string_view piece) {
    return std::copy(piece.begin(), piece.end(), at);
}

bool is_term_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

/// Reads through a line piece by piece, keeping its column for messages.
class Line_Cursor {
public:
    explicit Line_Cursor(std::string_view line) : line_(line) {}

    bool take(std::string_view piece) {
        if (line_.substr(at_, piece.size()) != piece) {
            return false;
        }
        at_ += piece.size();
        return true;
    }

    std::string_view take_while(bool (*wanted)(char)) {
        const std::size_t start = at_;
        while (at_ < line_.size() && wanted(line_[at_])) {
            ++at_;
        }
        return line_.substr(start, at_ - start);
    }

    std::string_view rest() const { return line_.substr(at_); }
    std::size_t column() const { return at_ + 1; }

private:
    std::string_view line_;
    std::size_t at_ = 0;
};

// Messages are built only for a malformed line, so a good one costs no text.
// What they echo of the line goes through in_quotes(), so that a huge term or
// number cannot make a huge message.
std::string at_column(std::size_t column) {
    return " at column " + std::to_string(column);
}

Parsed_Rule_Line failure(std::string error) {
    return {std::nullopt, std::move(error)};
}

Parsed_Rule_Line expected(std::string_view piece, const Line_Cursor& cursor) {
    return failure("expected " + in_quotes(piece, '"') + at_column(cursor.column()));
}

// Only the plain decimal the writer produces: no plus sign, no leading zero,
// no "-0", and within 32 bits.
std::optional<std::int32_t> read_rule_number(Line_Cursor& cursor, std::string& error) {
    const std::size_t column = cursor.column();
    const std::string_view rest = cursor.rest();
    const bool negative = cursor.take("-");
    const std::string_view digits =
        cursor.take_while([](char c) { return c >= '0' && c <= '9'; });
    const std::string_view text = rest.substr(0, cursor.column() - column);
    std::int32_t number = 0;
    if (digits.empty()) {
        error = "expected a rule number";
    } else if ((digits.size() > 1 || negative) && digits[0] == '0') {
        error = "rule number " + in_quotes(text, '"') + " is not in plain decimal";
    } else if (std::from_chars(text.data(), text.data() + text.size(), number).ec !=
               std::errc()) {
        error = "rule number " + in_quotes(text, '"') + " is out of range";
    } else {
        return number;
    }
    error += at_column(column);
    return std::nullopt;
}

// Names the variable that does have the term, the usual slip being a term
// of another variable in this place.
std::string term_error(Variable variable, std::string_view term, std::size_t column) {
    const std::string name(variable_name(variable));
    if (term.empty()) {
        return "expected a " + name + " term" + at_column(column);
    }
    std::string error =
        name + " has no term " + in_quotes(term, '"') + at_column(column);
    for (std::size_t place = 0; place < variable_count; ++place) {
        if (find_term(variable_at(place), term)) {
            return error.append(" (it is a ")
                .append(variable_name(variable_at(place)))
                .append(" term)");
        }
    }
    return error;
}

} // namespace

// The line is put together on the stack and handed to the buffer whole.
void format_rule_line(std::string& line_buffer, const Rule& rule) {
    const auto& segments = line_segments();
    char line[longest_rule_line];
    char* at = put(line, rule_keyword);
    at = std::to_chars(at, at + rule_line::longest_number, rule.number).ptr;
    for (std::size_t place = 0; place < variable_count; ++place) {
        at = put(at, segments[place].at(rule.terms[place]));
    }
    at = put(at, rule_end);
    *at++ = '\n';
    line_buffer.append(line, static_cast<std::size_t>(at - line));
}

std::string rule_lines(const Situation_Conclusions& conclusions, std::int32_t start) {
    std::string lines;
    std::int32_t number = start;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        if (const std::optional<Term> decided = conclusions.at(situation)) {
            format_rule_line(lines,
                             rule_for(number, situation_at(situation), *decided));
            number = rule_number_after(number, 1);
        }
    }
    return lines;
}

Parsed_Rule_Line parse_rule_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return failure("empty line");
    }
    Line_Cursor cursor(line);
    if (!cursor.take(rule_keyword)) {
        return expected(rule_keyword, cursor);
    }
    std::string error;
    const std::optional<std::int32_t> number = read_rule_number(cursor, error);
    if (!number) {
        return failure(error);
    }
    Rule rule{*number, {}};
    for (std::size_t place = 0; place < variable_count; ++place) {
        const Variable variable = variable_at(place);
        const std::string_view pieces[] = {leads[place], variable_name(variable),
                                           is_keyword};
        const auto* missing =
            std::find_if(std::begin(pieces), std::end(pieces),
                         [&](auto piece) { return !cursor.take(piece); });
        if (missing != std::end(pieces)) {
            return expected(*missing, cursor);
        }
        const std::size_t column = cursor.column();
        const std::string_view term = cursor.take_while(is_term_character);
        const std::optional<Term> found = find_term(variable, term);
        if (!found) {
            return failure(term_error(variable, term, column));
        }
        rule.terms[place] = *found;
    }
    if (!cursor.take(rule_end)) {
        return expected(rule_end, cursor);
    }
    if (!cursor.rest().empty()) {
        const bool blanks =
            cursor.rest().find_first_not_of(" \t") == std::string_view::npos;
        return failure((blanks ? "trailing blanks" : "unexpected text") +
                       std::string(" after the rule") + at_column(cursor.column()));
    }
    return {rule, {}};
}
