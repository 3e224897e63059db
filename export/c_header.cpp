// The C header's text: tables of every number the evaluation would compute
// from the controller alone, taken from the engine's own, then fuzzylite's
// arithmetic on the inputs, step for step as engine/evaluation.cpp takes
// it, so that the answers agree to the last bit. It includes nothing: NaN
// is made and told from a double's bits, so no name of <math.h> can clash
// with the user's and no floating-point exception is raised.
#include "export/c_header.h"

#include "console/number_text.h"
#include "console/version.h"
#include "engine/evaluation.h"
#include "export/c_header_parts.h"
#include "export/c_header_template.h"
#include "rules/situation.h"

#include <cmath>

namespace {

// The type's name, the function that writes a number as a literal, and what follows a table's
// name: nothing here, where the float header puts its flash macro. The opening comment, the peak
// macros and the conclusion table take a style, so that both headers share the code that writes
// them.
const Header_Style double_style = {"double", c_number, ""};

// Under -ffast-math a compiler may assume that NaN never occurs and may reorder sums. The
// generated function can answer NaN and adds its sums in a fixed order, so either liberty could
// change an answer.
constexpr std::string_view closing_paragraph =
    "It includes nothing, allocates nothing and writes no memory but its stack, so "
    "any thread or interrupt handler may call it, and raises no floating-point "
    "exception. It compiles as C99 and as C++11 or later. Keep -ffast-math away from "
    "it: it needs NaN.";

/// Every premise's triangles, a row of left foot, peak, right foot for each
/// term, padded to the most terms a premise has.
std::string premise_tables(const Engine_Source& source) {
    // The separator goes before each count but the first: counts of 5, 3 and 4 would read "5, 3,
    // 4", with no comma left over.
    std::string counts;
    for (const Variable premise : premises) {
        counts.append(counts.empty() ? "" : ", ")
            .append(std::to_string(term_count(premise)));
    }
    const std::string name(source.name);
    // C wants one row length for the whole table, so the true number of terms stands in a table of
    // its own. The generated loop over terms stops at that count, and clamping finds the last peak
    // at the count less one.
    std::string text =
        "\n/* Each premise's terms in menu order: left foot, peak, right foot. */\n"
        "static const int " +
        name + "_term_counts_[" + std::to_string(premises.size()) + "] = {" + counts +
        "};\n" + "static const double " + name + "_premise_terms_[" +
        std::to_string(premises.size()) + "][" + std::to_string(most_premise_terms) +
        "][3] = {\n";
    // The order of the rows matters. The generated function finds a premise's block by the input's
    // place in its `inputs` array, and a term's row number becomes part of the index into the
    // conclusion table, so premises and terms must come in the same order in all three.
    for (const Variable premise : premises) {
        text.append("    { /* ").append(variable_name(premise)).append(" */\n");
        const std::vector<Triangle>& terms = source.controller.terms_of(premise);
        for (std::size_t term = 0; term < most_premise_terms; ++term) {
            // Padding for a premise with fewer terms than the widest: with 3 terms and room for 5,
            // rows 3 and 4 are zeros. The generated code does not reach them, since it goes by the
            // premise's count.
            const Triangle triangle =
                term < terms.size() ? terms[term] : Triangle{0, 0, 0};
            // Agreement to the last bit needs each literal to read back as the very double the
            // controller holds, so the numbers go through c_number and not through a rounding
            // format.
            const std::string numbers = c_number(triangle.left_foot) + ", " +
                                        c_number(triangle.peak) + ", " +
                                        c_number(triangle.right_foot);
            text.append("        {" + numbers + "},\n");
        }
        text.append("    },\n");
    }
    return text.append("};\n");
}

// Writes the three tables the generated centroid reads: midpoints, memberships and supports. The
// samples come from the engine's output_samples and are not worked out again here, so that the
// header starts from the numbers the evaluation uses.
std::string output_tables(const Engine_Source& source) {
    const Output_Samples samples = output_samples(source.controller);
    const std::string name(source.name);
    // This count sizes the tables, while function_text sizes the generated `heights` array and its
    // loops by the controller's resolution. The two have to stay equal, or the function would
    // index past one of them.
    const std::string points = std::to_string(samples.midpoints.size());
    std::string text =
        "\n/* Where the centroid is taken, and each Desired_Position term's "
        "membership there. */\nstatic const double " +
        name + "_midpoints_[" + points + "] = {\n" +
        number_lines(samples.midpoints, "    ") + "};\nstatic const double " + name +
        "_output_memberships_[" + std::to_string(samples.memberships.size()) + "][" +
        points + "] = {\n";
    // One row for each Desired_Position term. The row number is also the term's bit in an entry of
    // the conclusion table and its place in `strengths`, so the order of the rows cannot change
    // alone.
    for (const std::vector<double>& memberships : samples.memberships) {
        text.append("    {\n")
            .append(number_lines(memberships, "        "))
            .append("    },\n");
    }
    // The mark for an empty support works without a special case. With 100 points, a lone fired
    // term marked 100, 100 leaves `first` at 100 and `end` at 100, and the answer is NaN. Beside a
    // term with support 10 to 30 it stretches the range to 10 to 100, where the extra heights stay
    // 0 and add nothing.
    text.append("};\n/* Each term's points of membership above 0: from the first to "
                "before the\n   end, or none where both are " +
                points + ". */\nstatic const int " + name + "_supports_[" +
                std::to_string(samples.supports.size()) + "][2] = {\n");
    // The end is exclusive: a pair of 3 and 7 covers points 3, 4, 5 and 6.
    for (const Support& support : samples.supports) {
        text.append("    {" + std::to_string(support.first) + ", " +
                    std::to_string(support.end) + "},\n");
    }
    return text.append("};\n");
}

/// Making NaN and telling it, and fuzzylite's comparisons and triangle.
constexpr std::string_view arithmetic = R"(
/* A double's bits, to make NaN and to tell it without raising a
   floating-point exception or comparing doubles for equality. */
typedef union {
    unsigned long long bits;
    double value;
} @name@_word_;
typedef char @name@_double_has_64_bits_[sizeof(double) == 8 ? 1 : -1];
static const @name@_word_ @name@_not_a_number_ = {0x7ff8000000000000ULL};
static inline int @name@_is_nan_(double x) {
    @name@_word_ word;
    word.value = x;
    return (word.bits & 0x7fffffffffffffffULL) > 0x7ff0000000000000ULL;
}

/* fuzzylite's comparisons, where numbers closer than its tolerance are
   equal; never given NaN. A difference is kept in a double, so that it is
   rounded to double however wide the arithmetic the compiler uses. */
static const double @name@_tolerance_ = @tolerance@;
static inline int @name@_near_(double a, double b) {
    const double difference = a - b;
    return (difference < 0.0 ? -difference : difference) < @name@_tolerance_;
}
static inline int @name@_below_(double a, double b) {
    return !@name@_near_(a, b) && a < b;
}
static inline int @name@_above_(double a, double b) {
    return !@name@_near_(a, b) && a > b;
}
static inline double @name@_smaller_(double a, double b) {
    return a < b ? a : b;
}
static inline double @name@_larger_(double a, double b) {
    return a > b ? a : b;
}

/* fuzzylite's triangle at a number. */
static inline double @name@_membership_(const double* triangle, double x) {
    double rise;
    double width;
    if (@name@_below_(x, triangle[0]) || @name@_above_(x, triangle[2])) {
        return 0.0;
    }
    if (@name@_near_(x, triangle[1])) {
        return 1.0;
    }
    if (@name@_below_(x, triangle[1])) {
        rise = x - triangle[0];
        width = triangle[1] - triangle[0];
    } else {
        rise = triangle[2] - x;
        width = triangle[2] - triangle[1];
    }
    return rise / width;
}
)";

/// Taking an input beyond its range at the nearest end, as lock-range does,
/// without the tolerance.
constexpr std::string_view clamping = R"(
static inline double @name@_taken_(int premise, double value) {
    const double first = @name@_premise_terms_[premise][0][1];
    const double last = @name@_premise_terms_[premise][@name@_term_counts_[premise] - 1][1];
    if (value > last) {
        return last;
    }
    if (value < first) {
        return first;
    }
    return value;
}
)";

// Has the same name and parameters as the clamping version, so the evaluation text calls either
// one unchanged. The cast to void keeps compilers from warning of the unused parameter. An input
// past the outermost feet then holds no term, so no rule fires.
constexpr std::string_view unclamped = R"(
static inline double @name@_taken_(int premise, double value) {
    (void)premise;
    return value;
}
)";

// A rule's strength is the smallest of four degrees, a term's the largest among its rules. Degrees
// of 0.7, NaN's 2.0, 0.4 and 1.0 give 0.4; four NaN inputs leave 2.0, and the situation is
// skipped. An entry of the conclusion table is a bit mask: 5, binary 101, raises terms 0 and 2.
// `heights` is zeroed just from `first` to `end`, which covers each fired support, so no unset
// height is read. @default@ stands at the line's start because its text brings its own indentation
// and line end; an empty one leaves the return as it is.
constexpr std::string_view evaluation = R"(
/* The terms of a premise that may fire a rule, with their degrees. An input
   that is NaN counts for nothing: all its terms hold, with a degree above
   any other, which the minimum passes over. */
static const double @name@_no_degree_ = 2.0;
static inline int @name@_held_terms_(int premise, double value, int* terms,
                                     double* degrees) {
    const int not_a_number = @name@_is_nan_(value);
    const double taken = not_a_number ? value : @name@_taken_(premise, value);
    int count = 0;
    int term;
    for (term = 0; term < @name@_term_counts_[premise]; ++term) {
        const double* const triangle = @name@_premise_terms_[premise][term];
        double degree = @name@_no_degree_;
        if (!not_a_number) {
            /* The feet rise from term to term: past a left foot clearly above
               the value, no term holds. */
            if (@name@_below_(taken, triangle[0])) {
                break;
            }
            degree = @name@_membership_(triangle, taken);
        }
        if (not_a_number || @name@_above_(degree, 0.0)) {
            terms[count] = term;
            degrees[count] = degree;
            ++count;
        }
    }
    return count;
}

/* The centroid of the fired terms, each cut at its strength: the aggregate's
   height is the largest cut membership, each term's over its own support, in
   any order; then the sums in order over the points of the fired supports,
   since elsewhere every height is 0, which adds nothing to either sum. Each
   product is kept in a double before it is added, as the evaluation rounds
   it. Where no point is under a fired term, or none fired, NaN. */
static inline double @name@_centroid_(const double* strengths) {
    double heights[@points@];
    int first = @points@;
    int end = 0;
    double moment = 0.0;
    double area = 0.0;
    int point;
    int term;
    for (term = 0; term < @output_terms@; ++term) {
        if (strengths[term] > 0.0) {
            first = first < @name@_supports_[term][0] ? first : @name@_supports_[term][0];
            end = end > @name@_supports_[term][1] ? end : @name@_supports_[term][1];
        }
    }
    if (first >= end) {
        return @name@_not_a_number_.value;
    }
    for (point = first; point < end; ++point) {
        heights[point] = 0.0;
    }
    for (term = 0; term < @output_terms@; ++term) {
        if (strengths[term] > 0.0) {
            const double* const memberships = @name@_output_memberships_[term];
            for (point = @name@_supports_[term][0]; point < @name@_supports_[term][1];
                 ++point) {
                heights[point] = @name@_larger_(
                    heights[point], @name@_smaller_(memberships[point], strengths[term]));
            }
        }
    }
    for (point = first; point < end; ++point) {
        const double product = heights[point] * @name@_midpoints_[point];
        moment += product;
        area += heights[point];
    }
    return moment / area;
}

/* Only the situations made of held terms can fire: with triangles, at most
   two terms a premise hold, so at most 16 situations. */
@signature@ {
    const double inputs[4] = {@inputs@};
    int held[4][@most_terms@];
    double degrees[4][@most_terms@];
    int counts[4];
    double strengths[@output_terms@];
    int premise;
    int a;
    int b;
    int c;
    int d;
    int term;
    for (term = 0; term < @output_terms@; ++term) {
        strengths[term] = 0.0;
    }
    for (premise = 0; premise < 4; ++premise) {
        counts[premise] =
            @name@_held_terms_(premise, inputs[premise], held[premise], degrees[premise]);
    }
    for (a = 0; a < counts[0]; ++a) {
        for (b = 0; b < counts[1]; ++b) {
            for (c = 0; c < counts[2]; ++c) {
                for (d = 0; d < counts[3]; ++d) {
                    double strength = @name@_smaller_(degrees[0][a], degrees[1][b]);
                    unsigned conclusions;
                    strength = @name@_smaller_(strength, degrees[2][c]);
                    strength = @name@_smaller_(strength, degrees[3][d]);
                    if (strength >= @name@_no_degree_ || !@name@_above_(strength, 0.0)) {
                        continue;
                    }
                    conclusions = @name@_conclusions_[@situation@];
                    for (term = 0; conclusions != 0; ++term, conclusions >>= 1) {
                        if ((conclusions & 1U) != 0) {
                            strengths[term] = @name@_larger_(strengths[term], strength);
                        }
                    }
                }
            }
        }
    }
@default@    return @name@_centroid_(strengths);
}
)";

// Goes in before the centroid and reuses the function's own `term`: the loop runs to the end when
// no strength is above 0. A term that fired but has no point under it stops the loop, so that case
// still answers NaN and not the default.
constexpr std::string_view default_answer =
    R"(    for (term = 0; term < @output_terms@; ++term) {
        if (strengths[term] > 0.0) {
            break;
        }
    }
    if (term == @output_terms@) {
        return @value@;
    }
)";

// Fills the three templates from one list of values, so that a name or a size cannot differ
// between them.
std::string function_text(const Engine_Source& source) {
    const Controller& controller = source.controller;
    // The default's text has placeholders of its own and is filled before it becomes a value.
    // Where the controller's default is NaN the text is empty, since the centroid already answers
    // NaN when nothing fired.
    const std::vector<Template_Value> values = {
        {"name", std::string(source.name)},
        {"tolerance", c_number(fuzzylite_tolerance)},
        {"points", std::to_string(controller.resolution)},
        {"output_terms", std::to_string(term_count(conclusion))},
        {"most_terms", std::to_string(most_premise_terms)},
        {"situation", situation_expression()},
        {"signature", signature(source.name, "double")},
        {"inputs", parameter_list()},
        {"default",
         std::isnan(controller.default_value)
             ? ""
             : filled(default_answer,
                      {{"name", std::string(source.name)},
                       {"output_terms", std::to_string(term_count(conclusion))},
                       {"value", c_number(controller.default_value)}})},
    };
    // C needs a function declared before its use: the evaluation calls the comparisons and
    // `_taken_`, so it comes last. Both versions of `_taken_` define the same function, so exactly
    // one may go in.
    return filled(arithmetic, values) +
           filled(controller.clamp ? clamping : unclamped, values) +
           filled(evaluation, values);
}

} // namespace

std::string c_header_text(const Engine_Source& source) {
    // The choice between the two headers is made here, so a caller can use this one function for
    // either number type.
    if (source.number == C_Number::float_number) {
        return c_float_header_text(source);
    }
    const std::string guard = std::string(source.name) + "_included_";
    // The tables come before the functions, which name them. The opening comment stands outside
    // the guard, and all the definitions inside it, so a second inclusion in the same source
    // defines nothing twice.
    return opening_comment(source, double_style,
                           " *\n" + comment_lines(closing_paragraph)) +
           "#ifndef " + guard + "\n#define " + guard + "\n" +
           peak_macros(source, double_style) + premise_tables(source) +
           conclusion_table(source, double_style) + output_tables(source) +
           function_text(source) + "\n#endif\n";
}
