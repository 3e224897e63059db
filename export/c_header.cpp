// The C header's text: tables of every number the evaluation would compute
// from the controller alone, then fuzzylite's arithmetic on the inputs, step
// for step as engine/evaluation.cpp takes it, so that the answers agree to
// the last bit. It includes nothing: NaN comes from x != x and 0.0 / 0.0, so
// no name of <math.h> can clash with the user's.
#include "export/c_header.h"

#include "console/number_text.h"
#include "console/version.h"
#include "engine/evaluation.h"
#include "rules/situation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

/// A double as a C literal that reads back as exactly it, -0 too; finite.
std::string c_number(double value) {
    if (value == 0.0 && std::signbit(value)) {
        return "-0.0";
    }
    return fcl_number_text(value);
}

/// Numbers separated by commas, wrapped before the 80th column.
std::string number_lines(const std::vector<double>& numbers, std::string_view indent) {
    std::string text;
    std::string line(indent);
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const std::string number =
            c_number(numbers[index]) + (index + 1 < numbers.size() ? "," : "");
        if (line.size() > indent.size() && line.size() + 1 + number.size() > 79) {
            text.append(line).append("\n");
            line = indent;
        }
        line.append(line.size() > indent.size() ? " " : "").append(number);
    }
    return text.append(line).append("\n");
}

/// Outside text made harmless in a block comment: only printable ASCII, and
/// no sequence that ends the comment, opens another or makes a trigraph.
std::string comment_text(std::string_view text) {
    std::string safe;
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        const bool breaks = !safe.empty() && ((safe.back() == '*' && byte == '/') ||
                                              (safe.back() == '/' && byte == '*') ||
                                              (safe.back() == '?' && byte == '?'));
        if (breaks) {
            safe.push_back('\\');
        }
        if (code < 0x20 || code > 0x7e) {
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
    std::string name(variable_name(variable));
    std::transform(name.begin(), name.end(), name.begin(), [](char letter) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    });
    return name;
}

std::string parameter_list() {
    std::string list;
    for (const Variable premise : premises) {
        list.append(list.empty() ? "" : ", ").append(parameter_of(premise));
    }
    return list;
}

std::string range_text(const Controller& controller, Variable variable) {
    return std::string(variable_name(variable)) + " " +
           number_text(controller.lowest(variable)) + " to " +
           number_text(controller.highest(variable));
}

std::string opening_comment(const Engine_Source& source) {
    const Controller& controller = source.controller;
    const std::string name(source.name);
    std::string ranges;
    for (const Variable premise : premises) {
        ranges.append(" *   ").append(range_text(controller, premise)).append("\n");
    }
    const std::string no_rule = std::isnan(controller.default_value)
                                    ? "NaN"
                                    : number_text(controller.default_value);
    return "/* " + name +
           ": a fuzzy-logic ice-hockey positioning controller as one C\n"
           " * function. Written by rule_export " +
           std::string(suite_version()) + " of the rule_writer suite, run as\n *   " +
           comment_text(source.command_line) +
           "\n *\n * Call\n *   double position = " + name + "(" + parameter_list() +
           ");\n * for the Desired_Position the rules give, from " +
           number_text(controller.lowest(conclusion)) + " to " +
           number_text(controller.highest(conclusion)) +
           ":\n * Mamdani, minimum and maximum, the centroid over " +
           std::to_string(controller.resolution) + " points. The inputs run\n" +
           ranges + " * An input beyond its range is " +
           (controller.clamp ? "taken at the nearest end" : "measured as it stands") +
           ", and NaN counts for nothing;\n * where no rule fires the answer is " +
           no_rule +
           ".\n *\n * It includes nothing, allocates nothing and writes no memory but "
           "its "
           "stack,\n * so any thread or interrupt handler may call it. It compiles as "
           "C99 "
           "and as\n * C++11 or later. Keep -ffast-math away from it: it needs NaN.\n "
           "*/\n";
}

/// Every premise's triangles, a row of left foot, peak, right foot for each
/// term, padded to the most terms.
std::string premise_tables(const Engine_Source& source) {
    std::size_t most = 0;
    std::string counts;
    for (const Variable premise : premises) {
        most = std::max(most, term_count(premise));
        counts.append(counts.empty() ? "" : ", ")
            .append(std::to_string(term_count(premise)));
    }
    const std::string name(source.name);
    std::string text =
        "\n/* Each premise's terms in menu order: left foot, peak, right foot. */\n"
        "static const int " +
        name + "_term_counts[" + std::to_string(premises.size()) + "] = {" + counts +
        "};\n" + "static const double " + name + "_premise_terms[" +
        std::to_string(premises.size()) + "][" + std::to_string(most) + "][3] = {\n";
    for (const Variable premise : premises) {
        text.append("    { /* ").append(variable_name(premise)).append(" */\n");
        const std::vector<Triangle>& terms = source.controller.terms_of(premise);
        for (std::size_t term = 0; term < most; ++term) {
            const Triangle triangle =
                term < terms.size() ? terms[term] : Triangle{0, 0, 0};
            const std::string numbers = c_number(triangle.left_foot) + ", " +
                                        c_number(triangle.peak) + ", " +
                                        c_number(triangle.right_foot);
            text.append("        {" + numbers + "},\n");
        }
        text.append("    },\n");
    }
    return text.append("};\n");
}

/// For each situation, in the order the index in the function counts them,
/// one bit for each Desired_Position term its rules conclude.
std::string conclusion_table(const Engine_Source& source) {
    static_assert(term_count(conclusion) <= 8, "a bit a term in an unsigned char");
    std::vector<unsigned> bits(situation_count, 0);
    for (const Rule& rule : source.controller.rules) {
        bits.at(situation_index(situation_of(rule))) |= 1U << rule.term(conclusion);
    }
    std::string text =
        "\n/* The Desired_Position terms each situation's rules conclude, a bit "
        "each. */\nstatic const unsigned char " +
        std::string(source.name) + "_conclusions[" + std::to_string(situation_count) +
        "] = {\n";
    for (std::size_t index = 0; index < bits.size(); ++index) {
        text.append(index % 12 == 0 ? "    " : " ")
            .append(std::to_string(bits[index]))
            .append(index + 1 < bits.size() ? "," : "")
            .append(index % 12 == 11 || index + 1 == bits.size() ? "\n" : "");
    }
    return text.append("};\n");
}

/// "FIRST, LAST": the first and last place of a number above 0; "COUNT, -1"
/// when none is.
std::string support_of(const std::vector<double>& memberships) {
    const auto above = [](double value) { return value > 0.0; };
    const auto first = std::find_if(memberships.begin(), memberships.end(), above);
    if (first == memberships.end()) {
        return std::to_string(memberships.size()) + ", -1";
    }
    const auto last = std::find_if(memberships.rbegin(), memberships.rend(), above);
    return std::to_string(first - memberships.begin()) + ", " +
           std::to_string(memberships.rend() - last - 1);
}

std::string output_tables(const Engine_Source& source) {
    const Controller& controller = source.controller;
    const std::string name(source.name);
    const std::vector<double> midpoints = centroid_midpoints(controller);
    const std::vector<Triangle>& terms = controller.terms_of(conclusion);
    std::string text =
        "\n/* Where the centroid is taken, and each Desired_Position term's "
        "membership there. */\nstatic const double " +
        name + "_midpoints[" + std::to_string(midpoints.size()) + "] = {\n" +
        number_lines(midpoints, "    ") + "};\nstatic const double " + name +
        "_output_memberships[" + std::to_string(terms.size()) + "][" +
        std::to_string(midpoints.size()) + "] = {\n";
    std::string supports;
    for (const Triangle& triangle : terms) {
        std::vector<double> memberships(midpoints.size());
        std::transform(midpoints.begin(), midpoints.end(), memberships.begin(),
                       [&](double x) { return membership(triangle, x); });
        text.append("    {\n")
            .append(number_lines(memberships, "        "))
            .append("    },\n");
        supports.append("    {" + support_of(memberships) + "},\n");
    }
    return text
        .append("};\n/* The first and last point where each term's membership is above "
                "0. */\n")
        .append("static const int " + name + "_supports[" +
                std::to_string(terms.size()) + "][2] = {\n" + supports + "};\n");
}

/// fuzzylite's comparisons, minimum, maximum and triangle; `@` stands for
/// the name.
constexpr std::string_view arithmetic = R"(
/* fuzzylite's arithmetic: numbers within its tolerance are equal, and the
   minimum and maximum pass over NaN. */
static inline int @_is_nan(double x) {
    return x != x;
}
static inline int @_roughly_equal(double a, double b) {
    const double difference = a - b;
    return a == b || (difference < 0.0 ? -difference : difference) < TOLERANCE ||
           (@_is_nan(a) && @_is_nan(b));
}
static inline int @_clearly_below(double a, double b) {
    return !@_roughly_equal(a, b) && a < b;
}
static inline int @_clearly_above(double a, double b) {
    return !@_roughly_equal(a, b) && a > b;
}
static inline double @_smaller(double a, double b) {
    if (@_is_nan(a)) {
        return b;
    }
    if (@_is_nan(b)) {
        return a;
    }
    return a < b ? a : b;
}
static inline double @_larger(double a, double b) {
    if (@_is_nan(a)) {
        return b;
    }
    if (@_is_nan(b)) {
        return a;
    }
    return a > b ? a : b;
}
static inline double @_membership(const double* triangle, double x) {
    if (@_is_nan(x)) {
        return x;
    }
    if (@_clearly_below(x, triangle[0]) || @_clearly_above(x, triangle[2])) {
        return 0.0;
    }
    if (@_roughly_equal(x, triangle[1])) {
        return 1.0;
    }
    if (@_clearly_below(x, triangle[1])) {
        return (x - triangle[0]) / (triangle[1] - triangle[0]);
    }
    return (triangle[2] - x) / (triangle[2] - triangle[1]);
}
)";

/// Taking an input beyond its range at the nearest end, as lock-range does,
/// without the tolerance; NaN stays NaN.
constexpr std::string_view clamping = R"(
static inline double @_input_value(int premise, double value) {
    const double first = @_premise_terms[premise][0][1];
    const double last = @_premise_terms[premise][@_term_counts[premise] - 1][1];
    if (value > last) {
        return last;
    }
    if (value < first) {
        return first;
    }
    return value;
}
)";

constexpr std::string_view unclamped = R"(
static inline double @_input_value(int premise, double value) {
    (void)premise;
    return value;
}
)";

constexpr std::string_view evaluation = R"(
/* The terms of a premise that may fire a rule, with their degrees. */
static inline int @_held_terms(int premise, double value, int* terms, double* degrees) {
    int count = 0;
    int term;
    for (term = 0; term < @_term_counts[premise]; ++term) {
        const double degree = @_membership(@_premise_terms[premise][term], value);
        if (@_clearly_above(degree, 0.0) || @_is_nan(degree)) {
            terms[count] = term;
            degrees[count] = degree;
            ++count;
        }
    }
    return count;
}

/* Where no rule fired, no point is summed and this is 0.0 / 0.0: NaN. The
   memberships and strengths here are numbers, never NaN, so the minimum and
   maximum need not pass over it. */
static inline double @_centroid(const double* strengths) {
    const double* fired[OUTPUT_TERMS];
    double cuts[OUTPUT_TERMS];
    int count = 0;
    int first = POINTS;
    int last = -1;
    double moment = 0.0;
    double area = 0.0;
    int point;
    int term;
    for (term = 0; term < OUTPUT_TERMS; ++term) {
        if (strengths[term] > 0.0) {
            fired[count] = @_output_memberships[term];
            cuts[count] = strengths[term];
            ++count;
            first = first < @_supports[term][0] ? first : @_supports[term][0];
            last = last > @_supports[term][1] ? last : @_supports[term][1];
        }
    }
    /* Beyond the fired terms' supports every height is 0, which adds
       nothing to either sum. */
    for (point = first; point <= last; ++point) {
        double height = 0.0;
        for (term = 0; term < count; ++term) {
            const double membership = fired[term][point];
            const double cut = membership < cuts[term] ? membership : cuts[term];
            height = height > cut ? height : cut;
        }
        moment += height * @_midpoints[point];
        area += height;
    }
    return moment / area;
}

/* Only the situations made of held terms can fire: with triangles, at most
   two terms a premise hold, so at most 16 situations. */
static inline double @(PARAMETERS) {
    const double inputs[4] = {INPUTS};
    int held[4][MOST_TERMS];
    double degrees[4][MOST_TERMS];
    int counts[4];
    double strengths[OUTPUT_TERMS];
    int premise;
    int a;
    int b;
    int c;
    int d;
    int term;
    for (term = 0; term < OUTPUT_TERMS; ++term) {
        strengths[term] = 0.0;
    }
    for (premise = 0; premise < 4; ++premise) {
        const double value = @_input_value(premise, inputs[premise]);
        counts[premise] = @_held_terms(premise, value, held[premise], degrees[premise]);
    }
    for (a = 0; a < counts[0]; ++a) {
        for (b = 0; b < counts[1]; ++b) {
            for (c = 0; c < counts[2]; ++c) {
                for (d = 0; d < counts[3]; ++d) {
                    double strength = @_smaller(degrees[0][a], degrees[1][b]);
                    unsigned conclusions;
                    strength = @_smaller(strength, degrees[2][c]);
                    strength = @_smaller(strength, degrees[3][d]);
                    if (!@_clearly_above(strength, 0.0)) {
                        continue;
                    }
                    conclusions = @_conclusions[SITUATION];
                    for (term = 0; term < OUTPUT_TERMS; ++term) {
                        if (((conclusions >> term) & 1U) != 0) {
                            strengths[term] = @_larger(strengths[term], strength);
                        }
                    }
                }
            }
        }
    }
DEFAULT    return @_centroid(strengths);
}
)";

constexpr std::string_view default_answer =
    R"(    for (term = 0; term < OUTPUT_TERMS; ++term) {
        if (strengths[term] > 0.0) {
            return @_centroid(strengths);
        }
    }
    return VALUE;
)";

void replace_all(std::string& text, std::string_view mark, std::string_view by) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + by.size())) {
        text.replace(at, mark.size(), by);
    }
}

/// The index of the situation of held terms a, b, c and d, as
/// situation_index counts.
std::string situation_expression() {
    static_assert(premises.size() == 4, "a loop in the function for each premise");
    const char* const loops[] = {"a", "b", "c", "d"};
    std::string index = std::string("held[0][") + loops[0] + "]";
    for (std::size_t place = 1; place < premises.size(); ++place) {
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

std::string function_text(const Engine_Source& source) {
    const Controller& controller = source.controller;
    std::string parameters;
    std::string inputs = parameter_list();
    for (const Variable premise : premises) {
        parameters.append(parameters.empty() ? "" : ", ")
            .append("double ")
            .append(parameter_of(premise));
    }
    std::size_t most = 0;
    for (const Variable premise : premises) {
        most = std::max(most, term_count(premise));
    }
    std::string text = std::string(arithmetic) +
                       std::string(controller.clamp ? clamping : unclamped) +
                       std::string(evaluation);
    replace_all(text, "DEFAULT",
                std::isnan(controller.default_value) ? "" : default_answer);
    replace_all(text, "VALUE", c_number(controller.default_value));
    replace_all(text, "TOLERANCE", c_number(fuzzylite_tolerance));
    replace_all(text, "POINTS", std::to_string(controller.resolution));
    replace_all(text, "OUTPUT_TERMS", std::to_string(term_count(conclusion)));
    replace_all(text, "MOST_TERMS", std::to_string(most));
    replace_all(text, "SITUATION", situation_expression());
    replace_all(text, "PARAMETERS", parameters);
    replace_all(text, "INPUTS", inputs);
    replace_all(text, "@", source.name);
    return text;
}

constexpr std::string_view keywords[] = {
    // C, to C23.
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double",
    "else", "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long",
    "register", "restrict", "return", "short", "signed", "sizeof", "static", "struct",
    "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "alignas",
    "alignof", "bool", "constexpr", "false", "nullptr", "static_assert", "thread_local",
    "true", "typeof", "typeof_unqual",
    // C++ besides, with its alternative operator names.
    "and", "and_eq", "asm", "bitand", "bitor", "catch", "char8_t", "char16_t",
    "char32_t", "class", "compl", "concept", "const_cast", "consteval", "constinit",
    "co_await", "co_return", "co_yield", "decltype", "delete", "dynamic_cast",
    "explicit", "export", "friend", "mutable", "namespace", "new", "noexcept", "not",
    "not_eq", "operator", "or", "or_eq", "private", "protected", "public",
    "reinterpret_cast", "requires", "static_cast", "template", "this", "throw", "try",
    "typeid", "typename", "using", "virtual", "wchar_t", "xor", "xor_eq", "main"};

} // namespace

std::string c_header_text(const Engine_Source& source) {
    const std::string guard = std::string(source.name) + "_H";
    return opening_comment(source) + "#ifndef " + guard + "\n#define " + guard + "\n" +
           premise_tables(source) + conclusion_table(source) + output_tables(source) +
           function_text(source) + "\n#endif\n";
}

std::string why_not_a_c_name(std::string_view name) {
    const auto word_byte = [](char byte) {
        return std::isalnum(static_cast<unsigned char>(byte)) != 0 || byte == '_';
    };
    // isalnum in the "C" locale, which the programs keep: ASCII only.
    const bool ascii = std::all_of(name.begin(), name.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    if (name.empty() || !ascii || !std::all_of(name.begin(), name.end(), word_byte) ||
        std::isdigit(static_cast<unsigned char>(name.front())) != 0) {
        return "a name is letters, digits and _, not starting with a digit";
    }
    if (std::find(std::begin(keywords), std::end(keywords), name) !=
        std::end(keywords)) {
        return name == "main" ? "main is a program's own function"
                              : "it is a keyword of C or C++";
    }
    // The names made from it add "_" and a word.
    if (name.front() == '_' || name.back() == '_' ||
        name.find("__") != std::string_view::npos) {
        return "C and C++ reserve names that start or end with _ or hold __";
    }
    return {};
}
