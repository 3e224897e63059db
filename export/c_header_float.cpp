// The C header for small machines: an 8-bit microcontroller with no
// floating-point unit, or one with only a single-precision unit. The inputs'
// memberships are computed in float, as the evaluation computes them in
// double; the strengths, the aggregate and the centroid's sums are integers,
// fractions of 2^31, from a table of each output term's membership at each
// point of the centroid; one float division makes the answer. On AVR the
// tables stay in flash, since there every constant table would otherwise be
// copied into the little RAM there is.
#include "export/c_header.h"

#include "console/number_text.h"
#include "engine/evaluation.h"
#include "export/c_header_parts.h"
#include "export/c_header_template.h"
#include "rules/situation.h"

#include <cmath>
#include <stdexcept>

namespace {

/// One, as the fractions of the strengths and memberships count it: 2^31.
constexpr double fraction_one = 2147483648.0;

/// The centroid's points and their supports are numbered in unsigned chars.
static_assert(centroid_resolution <= 255, "a point's place fits an unsigned char");
/// The centroid's sums fit 32 bits: heights of at most 2^16 at each point,
/// and the sum of their running sums.
static_assert(65536.0 * 255.0 * 255.0 < 4294967296.0,
              "the centroid's sums fit 32 bits");

/// A number as a float literal: the float nearest it, written so that it
/// reads back as exactly that float; finite.
std::string float_literal(double value) {
    // Narrowing before writing gives the digits of the float itself: 0.1 is written as about
    // 0.10000000149. The suffix keeps the generated arithmetic in float, since a bare literal is a
    // double and would draw double arithmetic into the expression. C accepts the suffix just after
    // a point or an exponent, so c_number's text must have one: 5.0f is a literal and 5f is not.
    return c_number(static_cast<double>(static_cast<float>(value))) + "f";
}

/// A membership as a fraction of 2^31, at least 1 where it is above 0, so
/// that every point of a fired term's support adds to the aggregate.
std::string fraction_literal(double membership) {
    // Half becomes 1073741824 and a full membership 2147483648, which still fits 32 unsigned bits.
    // A membership of 1e-10 gives about 0.2, which rounds to 0 and is raised to 1 below; a
    // membership of exactly 0 stays 0.
    const double fraction = std::round(membership * fraction_one);
    // Without the raise to 1, a point could lie within a support and yet have no height. If a
    // fired term had no other points, the area would be 0 and the division would answer NaN where
    // the double header gives a number. An unsigned long has at least 32 bits, so it holds 2^31 on
    // any platform.
    return std::to_string(static_cast<unsigned long>(
               membership > 0.0 && fraction < 1.0 ? 1.0 : fraction)) +
           "U";
}

// The text that goes between a table's name and its initialiser, with the space that parts them.
// The macro it names is defined by the `machine` template, under the prefix made for @NAME@; both
// must upper-case the name in the same way, or the tables would use a macro that does not exist.
std::string flash(std::string_view name) {
    return " " + in_case(name, std::toupper) + "_FLASH_";
}

std::string closing_paragraphs(const Engine_Source& source) {
    const Controller& controller = source.controller;
    // The bound in the comment is relative, so the width is given beside it for the reader to work
    // out the bound in the output's units: a width of 200 makes 1e-4 of it 0.02.
    const std::string width =
        number_text(controller.highest(conclusion) - controller.lowest(conclusion));
    // Each group of paragraphs starts with an empty comment line, which parts it from the text
    // before, and the result goes into the opening comment as it stands.
    return " *\n" +
           comment_lines(
               "Single precision throughout, for small machines: the inputs' "
               "memberships in float, the strengths, the aggregate and the "
               "centroid's sums in integers, one float division at the end. Its "
               "answer lies within 1e-4 of the output range's width (here " +
               width +
               ") of the double header's and rule_eval's, and is NaN exactly where "
               "theirs is, but where an input lies within 1e-5 of a term's foot "
               "(1e-5 of its width, where that is wider than 1): there a term whose "
               "membership is about 1e-6 may hold in one and not in the other. "
               "Beside that bound, a default and the answer are rounded to float.") +
           " *\n" +
           comment_lines("On AVR its tables stay in flash, read with avr-libc's "
                         "<avr/pgmspace.h>, the only header it includes, and only "
                         "there. It allocates nothing and writes no memory but its "
                         "stack. It compiles as C99 and as C++11 or later. Keep "
                         "-ffast-math away from it: it needs NaN.");
}

/// The premises' terms are spread evenly, as spread_terms spreads them:
/// their places are steps from the first peak.
double even_step(const std::vector<Triangle>& terms) {
    // The peaks enclose one step fewer than there are terms: three terms with peaks from 0 to 100
    // give 100 / 2 = 50. At least two terms are needed, since one would divide by 0.
    const double step = (terms.back().peak - terms.front().peak) /
                        static_cast<double>(terms.size() - 1);
    for (const Triangle& term : terms) {
        // Each foot has to lie one step from its own peak, the outermost feet included: with a
        // step of 50, the term peaking at 0 must reach from -50 to 50. The tolerance is relative
        // to the step, so rounding in the spread passes at any scale of the input.
        if (std::abs(term.peak - term.left_foot - step) > 1e-9 * std::abs(step) ||
            std::abs(term.right_foot - term.peak - step) > 1e-9 * std::abs(step)) {
            // The generated code never sees the feet: it works out both degrees from the step
            // alone. Uneven terms would give a header that compiles and answers wrongly, so
            // writing it stops here instead.
            throw std::logic_error("a float header's premise terms are spread evenly");
        }
    }
    return step;
}

/// Each premise's first and last peaks and 1 over the step between peaks.
std::string float_premise_tables(const Engine_Source& source) {
    std::string counts;
    for (const Variable premise : premises) {
        counts.append(counts.empty() ? "" : ", ")
            .append(std::to_string(term_count(premise)));
    }
    const std::string name(source.name);
    // Three floats for each premise take the place of its triangles, which saves flash and needs
    // no padding. The counts fit unsigned chars, and the generated code reads them with the byte
    // macro, so the type and the macro have to change together.
    std::string text =
        "\n/* Each premise's terms, spread evenly: how many, and the first and last "
        "peaks\n   and 1 over the step between peaks. */\nstatic const unsigned char " +
        name + "_term_counts_[" + std::to_string(premises.size()) + "]" + flash(name) +
        " = {" + counts + "};\nstatic const float " + name + "_premise_steps_[" +
        std::to_string(premises.size()) + "][3]" + flash(name) + " = {\n";
    // The same order as the function's inputs, since a premise's number picks its row in both
    // tables.
    for (const Variable premise : premises) {
        const std::vector<Triangle>& terms = source.controller.terms_of(premise);
        // The reciprocal is stored so that the small machine multiplies where it would have to
        // divide. It is worked out in double and rounded to float once. Peaks from 0 to 100 in
        // three terms give 0, 100 and 0.02, so an input of 75 has the place 75 * 0.02 = 1.5,
        // halfway between terms 1 and 2.
        text.append("    {" + float_literal(terms.front().peak) + ", " +
                    float_literal(terms.back().peak) + ", " +
                    float_literal(1.0 / even_step(terms)) + "}, /* " +
                    std::string(variable_name(premise)) + " */\n");
    }
    return text.append("};\n");
}

// No midpoints are written: the points are evenly spaced, so the generated code finds a position
// from a point's number. The samples are passed in because the template values need them too, and
// both must count the same points.
std::string output_tables(const Engine_Source& source, const Output_Samples& samples) {
    const std::string name(source.name);
    const std::string points = std::to_string(samples.midpoints.size());
    std::string text =
        "\n/* Each Desired_Position term's membership at the points the centroid is "
        "taken\n   over, as a fraction of 2^31, at least 1 where it is above 0. */\n"
        "static const " +
        name + "_fraction_ " + name + "_output_memberships_[" +
        std::to_string(samples.memberships.size()) + "][" + points + "]" + flash(name) +
        " = {\n";
    // The row number is the term's bit in the conclusion table and its place in `strengths`, as in
    // the double header.
    for (const std::vector<double>& memberships : samples.memberships) {
        // fraction_literal writes each number in place of number_lines' usual form, so the table
        // holds integers that the centroid compares with the strengths directly.
        text.append("    {\n")
            .append(number_lines(memberships, "        ", fraction_literal))
            .append("    },\n");
    }
    // The end may equal the number of points, so that number itself has to fit an unsigned char,
    // not just the last point's. c_float_header_text checks this before any text is made.
    text.append("};\n/* Each term's points of membership above 0: from the first to "
                "before the\n   end, or none where both are " +
                points + ". */\nstatic const unsigned char " + name + "_supports_[" +
                std::to_string(samples.supports.size()) + "][2]" + flash(name) +
                " = {\n");
    for (const Support& support : samples.supports) {
        text.append("    {" + std::to_string(support.first) + ", " +
                    std::to_string(support.end) + "},\n");
    }
    return text.append("};\n");
}

/// Where the tables live and how they are read, the integers the fractions
/// are kept in, and making NaN and telling it from a float's bits.
constexpr std::string_view machine = R"(
/* On AVR, program memory is apart from RAM: the tables stay in flash and are
   read from there. Elsewhere they are constants like any other. */
#if defined(__AVR__)
#include <avr/pgmspace.h>
#define @NAME@_FLASH_ PROGMEM
#define @NAME@_BYTE_(at) pgm_read_byte(at)
#define @NAME@_WORD_(at) pgm_read_dword(at)
#define @NAME@_FLOAT_(at) pgm_read_float(at)
#else
#define @NAME@_FLASH_
#define @NAME@_BYTE_(at) (*(at))
#define @NAME@_WORD_(at) (*(at))
#define @NAME@_FLOAT_(at) (*(at))
#endif
/* Its steps apart, each with a small frame, where the compiler can be told:
   inlined into one, the 8-bit machine's code reaches its locals slowly; and
   with gcc optimised for speed, as a sketch built for size would not be. */
#if defined(__GNUC__) && !defined(__clang__)
#define @NAME@_APART_ static __attribute__((noinline, optimize("O2")))
#elif defined(__GNUC__)
#define @NAME@_APART_ static __attribute__((noinline))
#else
#define @NAME@_APART_ static inline
#endif
#ifdef __cplusplus
#define @NAME@_AS_(type, value) static_cast<type>(value)
#else
#define @NAME@_AS_(type, value) ((type)(value))
#endif

/* A strength or a membership as a fraction of 2^31; an input that is NaN
   holds every term with no degree, above any fraction. */
#if defined(__UINT32_TYPE__)
typedef __UINT32_TYPE__ @name@_fraction_;
#else
typedef unsigned long @name@_fraction_;
#endif
#define @NAME@_NO_DEGREE_ 0xffffffffU
typedef union {
    @name@_fraction_ bits;
    float value;
} @name@_word_;
typedef char @name@_float_has_32_bits_[sizeof(float) == 4 &&
                                           sizeof(@name@_fraction_) == 4 ? 1 : -1];
static inline float @name@_not_a_number_(void) {
    @name@_word_ word;
    word.bits = 0x7fc00000U;
    return word.value;
}
static inline int @name@_is_nan_(float x) {
    @name@_word_ word;
    word.value = x;
    return (word.bits & 0x7fffffffU) > 0x7f800000U;
}
)";

/// The smaller and the larger of two fractions.
constexpr std::string_view float_arithmetic = R"(
static inline @name@_fraction_ @name@_smaller_(@name@_fraction_ a, @name@_fraction_ b) {
    return a < b ? a : b;
}
static inline @name@_fraction_ @name@_larger_(@name@_fraction_ a, @name@_fraction_ b) {
    return a > b ? a : b;
}
)";

// The peaks are read through the float macro because on AVR a plain read would take the address as
// one in RAM. NaN does not get here, since `_held_terms_` returns before the call. A value past
// the last peak becomes that peak, whose place is about the count less one, so the last term holds
// almost fully.
constexpr std::string_view float_clamping = R"(
static inline float @name@_taken_(int premise, float value) {
    const float first = @NAME@_FLOAT_(&@name@_premise_steps_[premise][0]);
    const float last = @NAME@_FLOAT_(&@name@_premise_steps_[premise][1]);
    if (value > last) {
        return last;
    }
    if (value < first) {
        return first;
    }
    return value;
}
)";

// Without clamping a place may be far out of range or infinite. `_held_terms_` tests the place
// after this call and returns no terms then, before the conversion to an integer, which C leaves
// undefined for a value that does not fit.
constexpr std::string_view float_unclamped = R"(
static inline float @name@_taken_(int premise, float value) {
    (void)premise;
    return value;
}
)";

// With peaks 0, 50 and 100, an input of 60 has the place 1.2: adding 1 and scaling by 2^24 puts 2
// in the top byte, so the lower term is 1, with degree 0.8, and term 2 has 0.2. The centroid walks
// from the last point to the first. Heights 1, 2, 3 give running sums 3, 5, 6; the moment adds the
// first two, 8, which is 0*1 + 1*2 + 2*3. Scaling doubles a largest strength of 2^29 twice; the
// loop ends because an earlier return leaves `largest` above 0.
constexpr std::string_view float_evaluation = R"(
/* The terms of a premise that may fire a rule, with their degrees as
   fractions: the value's place in steps from the first peak tells the two
   terms around it, and how far it lies from each; a term holds where its
   degree is above fuzzylite's tolerance, @tolerance@ of 2^31. An input that
   is NaN counts for nothing: all its terms hold, with no degree, which the
   minimum passes over. */
@NAME@_APART_ int @name@_held_terms_(int premise, float value, int* terms,
                                     @name@_fraction_* degrees) {
    const int term_count = @NAME@_BYTE_(&@name@_term_counts_[premise]);
    const float* const steps = @name@_premise_steps_[premise];
    float place;
    int count = 0;
    int lower;
    @name@_fraction_ whole;
    @name@_fraction_ rise;
    if (@name@_is_nan_(value)) {
        for (count = 0; count < term_count; ++count) {
            terms[count] = count;
            degrees[count] = @NAME@_NO_DEGREE_;
        }
        return count;
    }
    place = (@name@_taken_(premise, value) - @NAME@_FLOAT_(&steps[0])) *
            @NAME@_FLOAT_(&steps[2]);
    if (!(place > -1.0f && place < @NAME@_AS_(float, term_count))) {
        return 0;
    }
    /* The place one step on, in 2^-24 of a step: the lower term and the
       fraction past it from one integer, however wide the arithmetic. */
    whole = @NAME@_AS_(@name@_fraction_, (place + 1.0f) * 16777216.0f);
    lower = @NAME@_AS_(int, whole >> 24) - 1;
    rise = (whole & 0xffffffU) << 7;
    if (lower >= 0 && lower < term_count && 0x80000000U - rise > @tolerance@U) {
        terms[count] = lower;
        degrees[count] = 0x80000000U - rise;
        ++count;
    }
    if (lower + 1 < term_count && rise > @tolerance@U) {
        terms[count] = lower + 1;
        degrees[count] = rise;
        ++count;
    }
    return count;
}

/* A point's height, rounded to a fraction of 2^16, at least 1 where above 0,
   added to the sum of the heights; and that sum to the sum of sums, after
   the first point. */
static inline void @name@_add_(@name@_fraction_ height, int after_the_first,
                               @name@_fraction_* area, @name@_fraction_* moment) {
    @name@_fraction_ rounded = height >> 16;
    if ((height & 0xffffU) >= 0x8000U) {
        ++rounded;
    }
    *area += rounded == 0 && height != 0 ? 1 : rounded;
    if (after_the_first) {
        *moment += *area;
    }
}

/* The centroid of the fired terms, each cut at its strength: at each point
   the aggregate's height, the largest cut membership, from the last point of
   the fired supports to the first, and beside the sum of the heights so far
   the sum of those sums, which is the sum of each height times its place
   after the first point. The heights are taken relative to the largest
   strength, doubled until it is at least 2^31, since the centroid does not
   change when every height is multiplied alike; then rounded to a fraction
   of 2^16, at least 1 where above 0, so that both sums fit 32 bits. The
   points are taken in runs over which the same fired terms cover them, so
   that each point looks only at those. Where no point is under a fired
   term, NaN. `heights` is room for each strength relative to the largest. */
@NAME@_APART_ float @name@_centroid_(const @name@_fraction_* strengths,
                                    @name@_fraction_* heights) {
    unsigned char covering[@output_terms@];
    @name@_fraction_ largest = 0;
    int doublings = 0;
    int first = @points@;
    int end = 0;
    @name@_fraction_ area = 0;
    @name@_fraction_ moment = 0;
    int point;
    int term;
    for (term = 0; term < @output_terms@; ++term) {
        if (strengths[term] > 0) {
            const int from = @NAME@_BYTE_(&@name@_supports_[term][0]);
            const int to = @NAME@_BYTE_(&@name@_supports_[term][1]);
            first = first < from ? first : from;
            end = end > to ? end : to;
            /* A term with no point under it sets no height. */
            if (from < to) {
                largest = @name@_larger_(largest, strengths[term]);
            }
        }
    }
    if (first >= end) {
        return @name@_not_a_number_();
    }
    while (largest < 0x80000000U) {
        largest <<= 1;
        ++doublings;
    }
    for (term = 0; term < @output_terms@; ++term) {
        heights[term] = strengths[term] << doublings;
    }
    for (point = end; point > first;) {
        /* The run below `point`: the terms covering its last point, and down
           to where one of them begins or another ends. */
        int low = first;
        int count = 0;
        int cover;
        for (term = 0; term < @output_terms@; ++term) {
            const int from = @NAME@_BYTE_(&@name@_supports_[term][0]);
            const int to = @NAME@_BYTE_(&@name@_supports_[term][1]);
            if (strengths[term] == 0) {
                continue;
            }
            if (from < point && to >= point) {
                covering[count++] = @NAME@_AS_(unsigned char, term);
                low = low > from ? low : from;
            } else if (to < point) {
                low = low > to ? low : to;
            }
        }
        if (count <= 2) {
            /* The usual run, where at most two neighbouring terms cover each
               point: their rows, cuts and heights kept at hand. */
            const @name@_fraction_* const row_a = @name@_output_memberships_[count > 0 ? covering[0] : 0];
            const @name@_fraction_* const row_b = @name@_output_memberships_[count > 1 ? covering[1] : 0];
            const @name@_fraction_ cut_a = count > 0 ? strengths[covering[0]] : 0;
            const @name@_fraction_ cut_b = count > 1 ? strengths[covering[1]] : 0;
            const @name@_fraction_ height_a = count > 0 ? heights[covering[0]] : 0;
            const @name@_fraction_ height_b = count > 1 ? heights[covering[1]] : 0;
            while (point > low) {
                @name@_fraction_ a;
                @name@_fraction_ b;
                --point;
                a = @NAME@_WORD_(&row_a[point]);
                a = a < cut_a ? a << doublings : height_a;
                b = @NAME@_WORD_(&row_b[point]);
                b = b < cut_b ? b << doublings : height_b;
                @name@_add_(@name@_larger_(a, b), point > first, &area, &moment);
            }
        }
        while (point > low) {
            @name@_fraction_ height = 0;
            --point;
            for (cover = 0; cover < count; ++cover) {
                const int covered = covering[cover];
                const @name@_fraction_ membership =
                    @NAME@_WORD_(&@name@_output_memberships_[covered][point]);
                height = @name@_larger_(height, membership < strengths[covered]
                                                    ? membership << doublings
                                                    : heights[covered]);
            }
            @name@_add_(height, point > first, &area, &moment);
        }
    }
    return @lowest@ + (@NAME@_AS_(float, first) + 0.5f +
                       @NAME@_AS_(float, moment) / @NAME@_AS_(float, area)) *
                          @step@;
}

/* The strength of each Desired_Position term: the largest of the rules that
   conclude it. Only the situations made of held terms can fire: with
   triangles, at most two terms a premise hold, so at most 16 situations. */
@NAME@_APART_ void @name@_fire_(int held[][@most_terms@],
                                @name@_fraction_ degrees[][@most_terms@],
                                const int* counts, @name@_fraction_* strengths) {
    int a;
    int b;
    int c;
    int d;
    int term;
    for (term = 0; term < @output_terms@; ++term) {
        strengths[term] = 0;
    }
    for (a = 0; a < counts[0]; ++a) {
        for (b = 0; b < counts[1]; ++b) {
            const @name@_fraction_ two = @name@_smaller_(degrees[0][a], degrees[1][b]);
            for (c = 0; c < counts[2]; ++c) {
                const @name@_fraction_ three = @name@_smaller_(two, degrees[2][c]);
                for (d = 0; d < counts[3]; ++d) {
                    const @name@_fraction_ strength = @name@_smaller_(three, degrees[3][d]);
                    unsigned conclusions;
                    if (strength == @NAME@_NO_DEGREE_) {
                        continue;
                    }
                    conclusions = @NAME@_BYTE_(&@name@_conclusions_[@situation@]);
                    for (term = 0; conclusions != 0; ++term, conclusions >>= 1) {
                        if ((conclusions & 1U) != 0) {
                            strengths[term] = @name@_larger_(strengths[term], strength);
                        }
                    }
                }
            }
        }
    }
}

@signature@ {
    const float inputs[4] = {@inputs@};
    int held[4][@most_terms@];
    @name@_fraction_ degrees[4][@most_terms@];
    int counts[4];
    @name@_fraction_ strengths[@output_terms@];
    @name@_fraction_ heights[@output_terms@];
    int premise;
    for (premise = 0; premise < 4; ++premise) {
        counts[premise] =
            @name@_held_terms_(premise, inputs[premise], held[premise], degrees[premise]);
    }
    @name@_fire_(held, degrees, counts, strengths);
@default@    return @name@_centroid_(strengths, heights);
}
)";

// The braces give `term` a scope of its own, since the function around it declares none. The
// strengths are still unscaled integers here, and one above 0 means that a rule fired. As in the
// double header, a fired term with no point under it passes this test and gets NaN from the
// centroid.
constexpr std::string_view float_default_answer =
    R"(    {
        int term;
        for (term = 0; term < @output_terms@; ++term) {
            if (strengths[term] > 0) {
                break;
            }
        }
        if (term == @output_terms@) {
            return @value@;
        }
    }
)";

/// The template's values.
std::vector<Template_Value> values_of(const Engine_Source& source,
                                      const Output_Samples& samples) {
    const Controller& controller = source.controller;
    const std::string name(source.name);
    const double lowest = controller.lowest(conclusion);
    // The distance between neighbouring points: a range from 0 to 100 at a resolution of 200 gives
    // 0.5. The generated return adds half a point before it multiplies, because the sums count
    // whole places and each point lies in the middle of its interval: point 0 is at 0.25, not at
    // 0.
    const double step =
        (controller.highest(conclusion) - lowest) / controller.resolution;
    // Parentheses make a negative literal one unit wherever a template puts it, so that its sign
    // cannot join an operator before it. The text must not be empty, since its first character is
    // read.
    const auto grouped = [](const std::string& literal) {
        return literal.front() == '-' ? "(" + literal + ")" : literal;
    };
    // @name@ prefixes functions, types and tables, and @NAME@ the macros. Rounding the tolerance
    // down loses nothing: a degree is a whole number, and a whole number is above 10.7 exactly
    // when it is above 10. The default's text is filled here first, and is empty for a NaN
    // default, which the centroid's own NaN already covers.
    return {
        {"name", name},
        {"NAME", in_case(name, std::toupper)},
        {"tolerance", std::to_string(static_cast<unsigned long>(
                          std::floor(fuzzylite_tolerance * fraction_one)))},
        {"points", std::to_string(samples.midpoints.size())},
        {"output_terms", std::to_string(term_count(conclusion))},
        {"most_terms", std::to_string(most_premise_terms)},
        {"situation", situation_expression()},
        {"signature", signature(source.name, "float")},
        {"inputs", parameter_list()},
        {"lowest", grouped(float_literal(lowest))},
        {"step", grouped(float_literal(step))},
        {"default",
         std::isnan(controller.default_value)
             ? ""
             : filled(float_default_answer,
                      {{"output_terms", std::to_string(term_count(conclusion))},
                       {"value", grouped(float_literal(controller.default_value))}})},
    };
}

} // namespace

std::string c_float_header_text(const Engine_Source& source) {
    // Taken once and used for both the template values and the tables, so the number of points in
    // the code and in the tables is the same number.
    const Output_Samples samples = output_samples(source.controller);
    // The static_assert covers the constant resolution, while the controller carries its own at
    // run time, so the count is checked again. Past 255, a support's end would not fit its type,
    // and the bound that keeps the centroid's sums within 32 bits would no longer hold.
    if (samples.midpoints.size() > 255) {
        throw std::logic_error("a float header's points are counted in unsigned chars");
    }
    // The flash macro goes into the style so that the shared parts can place their table in
    // program memory too: the generated code reads the conclusions with the byte macro, which on
    // AVR reads flash.
    const Header_Style style = {"float", float_literal, flash(source.name)};
    const std::vector<Template_Value> values = values_of(source, samples);
    const std::string guard = std::string(source.name) + "_included_";
    // The machine text comes first inside the guard because the tables need its flash macro and
    // its fraction type. The tables then precede the functions that read them, and `_smaller_`,
    // `_larger_` and `_taken_` precede the evaluation that calls them. One of the two versions of
    // `_taken_` goes in, as the controller's clamp says.
    return opening_comment(source, style, closing_paragraphs(source)) + "#ifndef " +
           guard + "\n#define " + guard + "\n" + filled(machine, values) +
           peak_macros(source, style) + float_premise_tables(source) +
           conclusion_table(source, style) + output_tables(source, samples) +
           filled(float_arithmetic, values) +
           filled(source.controller.clamp ? float_clamping : float_unclamped, values) +
           filled(float_evaluation, values) + "\n#endif\n";
}
