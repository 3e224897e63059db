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

/// One, as the fractions of the strengths and memberships count it: 2^31,
/// so that a sum of 255 points times a point's place stays below 2^64.
constexpr double fraction_one = 2147483648.0;

/// The centroid's points and their supports are numbered in unsigned chars.
static_assert(centroid_resolution <= 255, "a point's place fits an unsigned char");

/// A number as a float literal: the float nearest it, written so that it
/// reads back as exactly that float; finite.
std::string float_literal(double value) {
    return c_number(static_cast<double>(static_cast<float>(value))) + "f";
}

/// A membership as a fraction of 2^31, at least 1 where it is above 0, so
/// that every point of a fired term's support adds to the aggregate.
std::string fraction_literal(double membership) {
    const double fraction = std::round(membership * fraction_one);
    return std::to_string(static_cast<unsigned long>(
               membership > 0.0 && fraction < 1.0 ? 1.0 : fraction)) +
           "U";
}

std::string flash(std::string_view name) {
    return " " + in_case(name, std::toupper) + "_FLASH_";
}

std::string closing_paragraphs(const Engine_Source& source) {
    const Controller& controller = source.controller;
    const std::string width =
        number_text(controller.highest(conclusion) - controller.lowest(conclusion));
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

/// Where a premise term holds, and its degree there: it holds above the
/// value where its rise reaches fuzzylite's tolerance and below the one where
/// its fall does, as the evaluation has it, so that two comparisons tell
/// whether it holds; its degree is the rise or the fall times 2^31 over its
/// width, so that a multiplication gives the fraction.
std::vector<double> held_row(const Triangle& term) {
    const double rise = term.peak - term.left_foot;
    const double fall = term.right_foot - term.peak;
    return {term.left_foot + fuzzylite_tolerance * rise,
            term.right_foot - fuzzylite_tolerance * fall,
            term.left_foot,
            term.peak,
            term.right_foot,
            fraction_one / rise,
            fraction_one / fall};
}

/// Each premise's terms, a row of held_row's numbers each, padded to the most
/// terms a premise has.
std::string premise_tables(const Engine_Source& source) {
    std::string counts;
    for (const Variable premise : premises) {
        counts.append(counts.empty() ? "" : ", ")
            .append(std::to_string(term_count(premise)));
    }
    const std::string name(source.name);
    std::string text =
        "\n/* Each premise's terms in menu order: where it holds, from and to; its "
        "left\n   foot, peak and right foot; 2^31 over its rise's width and over its "
        "fall's. */\nstatic const unsigned char " +
        name + "_term_counts_[" + std::to_string(premises.size()) + "]" + flash(name) +
        " = {" + counts + "};\nstatic const float " + name + "_premise_terms_[" +
        std::to_string(premises.size()) + "][" + std::to_string(most_premise_terms) +
        "][7]" + flash(name) + " = {\n";
    for (const Variable premise : premises) {
        text.append("    { /* ").append(variable_name(premise)).append(" */\n");
        const std::vector<Triangle>& terms = source.controller.terms_of(premise);
        for (std::size_t term = 0; term < most_premise_terms; ++term) {
            const std::vector<double> row = term < terms.size()
                                                ? held_row(terms[term])
                                                : std::vector<double>(7, 0.0);
            text.append("        {\n")
                .append(number_lines(row, "            ", float_literal))
                .append("        },\n");
        }
        text.append("    },\n");
    }
    return text.append("};\n");
}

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
    for (const std::vector<double>& memberships : samples.memberships) {
        text.append("    {\n")
            .append(number_lines(memberships, "        ", fraction_literal))
            .append("    },\n");
    }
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
constexpr std::string_view arithmetic = R"(
static inline @name@_fraction_ @name@_smaller_(@name@_fraction_ a, @name@_fraction_ b) {
    return a < b ? a : b;
}
static inline @name@_fraction_ @name@_larger_(@name@_fraction_ a, @name@_fraction_ b) {
    return a > b ? a : b;
}
)";

constexpr std::string_view clamping = R"(
static inline float @name@_taken_(int premise, float value) {
    const float first = @NAME@_FLOAT_(&@name@_premise_terms_[premise][0][3]);
    const float last = @NAME@_FLOAT_(
        &@name@_premise_terms_[premise][@NAME@_BYTE_(&@name@_term_counts_[premise]) - 1][3]);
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
static inline float @name@_taken_(int premise, float value) {
    (void)premise;
    return value;
}
)";

constexpr std::string_view evaluation = R"(
/* The terms of a premise that may fire a rule, with their degrees as
   fractions. An input that is NaN counts for nothing: all its terms hold,
   with no degree, which the minimum passes over. */
static inline int @name@_held_terms_(int premise, float value, int* terms,
                                     @name@_fraction_* degrees) {
    const int not_a_number = @name@_is_nan_(value);
    const float taken = not_a_number ? value : @name@_taken_(premise, value);
    const int term_count = @NAME@_BYTE_(&@name@_term_counts_[premise]);
    int count = 0;
    int term;
    for (term = 0; term < term_count; ++term) {
        const float* const row = @name@_premise_terms_[premise][term];
        @name@_fraction_ degree = @NAME@_NO_DEGREE_;
        if (!not_a_number) {
            /* Where a term begins to hold rises from term to term: at or
               below it, no term holds. */
            if (!(taken > @NAME@_FLOAT_(&row[0]))) {
                break;
            }
            if (!(taken < @NAME@_FLOAT_(&row[1]))) {
                continue;
            }
            degree = @NAME@_AS_(
                @name@_fraction_,
                taken > @NAME@_FLOAT_(&row[3])
                    ? (@NAME@_FLOAT_(&row[4]) - taken) * @NAME@_FLOAT_(&row[6])
                    : (taken - @NAME@_FLOAT_(&row[2])) * @NAME@_FLOAT_(&row[5]));
        }
        terms[count] = term;
        degrees[count] = degree;
        ++count;
    }
    return count;
}

/* The centroid of the fired terms, each cut at its strength: at each point
   the aggregate's height, the largest cut membership, from the last point of
   the fired supports to the first, and beside the sum of the heights so far
   the sum of those sums, which is the sum of each height times its place
   after the first point. The points are taken in runs over which the same
   fired terms cover them, so that each point looks only at those. Where no
   point is under a fired term, NaN. */
static inline float @name@_centroid_(const @name@_fraction_* strengths) {
    const @name@_fraction_* rows[@output_terms@];
    @name@_fraction_ cuts[@output_terms@];
    int firsts[@output_terms@];
    int ends[@output_terms@];
    const @name@_fraction_* covering[@output_terms@];
    @name@_fraction_ covering_cuts[@output_terms@];
    int fired = 0;
    int first = @points@;
    int end = 0;
    unsigned long long area = 0;
    unsigned long long moment = 0;
    int point;
    int term;
    for (term = 0; term < @output_terms@; ++term) {
        if (strengths[term] > 0) {
            rows[fired] = @name@_output_memberships_[term];
            cuts[fired] = strengths[term];
            firsts[fired] = @NAME@_BYTE_(&@name@_supports_[term][0]);
            ends[fired] = @NAME@_BYTE_(&@name@_supports_[term][1]);
            first = first < firsts[fired] ? first : firsts[fired];
            end = end > ends[fired] ? end : ends[fired];
            ++fired;
        }
    }
    if (first >= end) {
        return @name@_not_a_number_();
    }
    for (point = end; point > first;) {
        /* The run below `point`: the terms covering its last point, and down
           to where one of them begins or another ends. */
        int low = first;
        int count = 0;
        int cover;
        for (term = 0; term < fired; ++term) {
            if (firsts[term] < point && ends[term] >= point) {
                covering[count] = rows[term];
                covering_cuts[count] = cuts[term];
                ++count;
                low = low > firsts[term] ? low : firsts[term];
            } else if (ends[term] < point) {
                low = low > ends[term] ? low : ends[term];
            }
        }
        while (point > low) {
            @name@_fraction_ height = 0;
            --point;
            for (cover = 0; cover < count; ++cover) {
                height = @name@_larger_(
                    height, @name@_smaller_(@NAME@_WORD_(&covering[cover][point]),
                                            covering_cuts[cover]));
            }
            area += height;
            if (point > first) {
                moment += area;
            }
        }
    }
    return @lowest@ + (@NAME@_AS_(float, first) + 0.5f +
                       @NAME@_AS_(float, moment) / @NAME@_AS_(float, area)) *
                          @step@;
}

/* Only the situations made of held terms can fire: with triangles, at most
   two terms a premise hold, so at most 16 situations. */
@signature@ {
    const float inputs[4] = {@inputs@};
    int held[4][@most_terms@];
    @name@_fraction_ degrees[4][@most_terms@];
    int counts[4];
    @name@_fraction_ strengths[@output_terms@];
    int premise;
    int a;
    int b;
    int c;
    int d;
    int term;
    for (term = 0; term < @output_terms@; ++term) {
        strengths[term] = 0;
    }
    for (premise = 0; premise < 4; ++premise) {
        counts[premise] =
            @name@_held_terms_(premise, inputs[premise], held[premise], degrees[premise]);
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
@default@    return @name@_centroid_(strengths);
}
)";

constexpr std::string_view default_answer =
    R"(    for (term = 0; term < @output_terms@; ++term) {
        if (strengths[term] > 0) {
            break;
        }
    }
    if (term == @output_terms@) {
        return @value@;
    }
)";

/// The template's values.
std::vector<Template_Value> values_of(const Engine_Source& source,
                                      const Output_Samples& samples) {
    const Controller& controller = source.controller;
    const std::string name(source.name);
    const double lowest = controller.lowest(conclusion);
    const double step =
        (controller.highest(conclusion) - lowest) / controller.resolution;
    const auto grouped = [](const std::string& literal) {
        return literal.front() == '-' ? "(" + literal + ")" : literal;
    };
    return {
        {"name", name},
        {"NAME", in_case(name, std::toupper)},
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
             : filled(default_answer,
                      {{"output_terms", std::to_string(term_count(conclusion))},
                       {"value", grouped(float_literal(controller.default_value))}})},
    };
}

} // namespace

std::string c_float_header_text(const Engine_Source& source) {
    const Output_Samples samples = output_samples(source.controller);
    if (samples.midpoints.size() > 255) {
        throw std::logic_error("a float header's points are counted in unsigned chars");
    }
    const Header_Style style = {"float", float_literal, flash(source.name)};
    const std::vector<Template_Value> values = values_of(source, samples);
    const std::string guard = std::string(source.name) + "_included_";
    return opening_comment(source, style, closing_paragraphs(source)) + "#ifndef " +
           guard + "\n#define " + guard + "\n" + filled(machine, values) +
           peak_macros(source, style) + premise_tables(source) +
           conclusion_table(source, style) + output_tables(source, samples) +
           filled(arithmetic, values) +
           filled(source.controller.clamp ? clamping : unclamped, values) +
           filled(evaluation, values) + "\n#endif\n";
}
