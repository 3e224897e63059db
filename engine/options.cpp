// The spans and numbers of the command line, checked before any file is read.
#include "engine/options.h"

#include "console/listing.h"
#include "console/number_text.h"
#include "rules/options.h"

#include <algorithm>
#include <cmath>

namespace {

std::string variable_list() {
    std::vector<std::string_view> names;
    for (std::size_t index = 0; index < variable_count; ++index) {
        names.push_back(variable_name(static_cast<Variable>(index)));
    }
    return listed(names, " or ");
}

// `span` is filled only when the complaint returned is empty. Both ends are read before either is
// judged, and where both are wrong the complaint about LOW is the one given.
Complaint why_not_a_span(std::string_view low, std::string_view high,
                         std::optional<Peak_Span>& span) {
    const Number_Read low_number = read_number(low, Numbers_Taken::finite);
    const Number_Read high_number = read_number(high, Numbers_Taken::finite);
    if (!low_number.value || !high_number.value) {
        return low_number.value ? high_number.complaint : low_number.complaint;
    }
    // Equal ends are refused too, since a span of no width would put every peak on the same
    // number.
    if (*low_number.value >= *high_number.value) {
        return "LOW must be below HIGH";
    }
    span = Peak_Span{*low_number.value, *high_number.value};
    return {};
}

} // namespace

// An empty complaint means the range was taken. `spans` is written only after the last check, so a
// refused range leaves it as it was.
Complaint take_range(Peak_Spans& spans, const std::string& range) {
    const std::size_t equals = range.find('=');
    // The colon is looked for after the equals sign, so one inside the variable's name does not
    // count. In "X=0:4" equals is 1 and colon is 3, which makes LOW the one character at 2 and
    // HIGH everything from 4 on. A second colon stays in HIGH's text.
    const std::size_t colon = range.find(':', equals == std::string::npos ? 0 : equals);
    if (equals == std::string::npos || colon == std::string::npos) {
        return "expected VARIABLE=LOW:HIGH";
    }
    const std::string_view text(range);
    const std::optional<Variable> variable = variable_named(text.substr(0, equals));
    if (!variable) {
        return "the variables are " + variable_list();
    }
    std::optional<Peak_Span> span;
    Complaint complaint = why_not_a_span(text.substr(equals + 1, colon - equals - 1),
                                         text.substr(colon + 1), span);
    if (!complaint.empty()) {
        return complaint;
    }
    // Only the conclusion has this limit, as only its values enter the centroid. The end farther
    // from 0 decides, so -5 to 3 is judged by 5.
    if (*variable == conclusion &&
        std::max(std::fabs(span->low), std::fabs(span->high)) >
            largest_output_magnitude) {
        return "the centroid would overflow: keep LOW and HIGH within " +
               number_text(-largest_output_magnitude) + " and " +
               number_text(largest_output_magnitude);
    }
    // These terms are built only to test the span and are then dropped. membership_functions
    // builds them again from the kept span and relies on that succeeding.
    const std::optional<std::vector<Triangle>> terms = spread_terms(*variable, *span);
    if (!terms) {
        return "too wide or too narrow to set its terms apart";
    }
    // Strictly increasing peaks can still be too close: five terms from 0 to 0.000002 stand
    // 0.0000005 apart, under the tolerance of 0.000001, and fuzzylite would take neighbours as
    // equal.
    if (!peaks_apart(*terms)) {
        return "neighbouring peaks must stand at least " + number_text(closest_peaks) +
               " apart";
    }
    std::optional<Peak_Span>& kept = spans.at(static_cast<std::size_t>(*variable));
    // The same range again changes nothing; another is refused.
    if (kept && (kept->low != span->low || kept->high != span->high)) {
        return std::string(variable_name(*variable)) + " has a range already";
    }
    kept = span;
    return {};
}

Complaint take_default(std::optional<double>& value, const std::string& text) {
    Number_Read number = read_number(text, Numbers_Taken::finite);
    // `value` is assigned even when the text is refused, replacing whatever it held, so a caller
    // must go by the complaint.
    value = number.value;
    return std::move(number.complaint);
}

// The row keeps a reference to `options`, which must outlive it, as for the other rows here. The
// option may be repeated because each variable has its own range; take_range is what refuses a
// second, different range for the same variable.
Option range_option(Controller_Options& options) {
    return {"--range", "VARIABLE=LOW:HIGH",
            "spread that variable's peaks evenly from LOW to HIGH (the rink in feet, "
            "the game in minutes)",
            [&options](const std::string& range) {
                return take_range(options.spans, range);
            },
            Repeats::yes};
}

Option keep_option(Controller_Options& options) {
    return {
        "--keep", "first|last",
        "give a situation whose rules disagree only the conclusion of its first or "
        "last rule read; without it, every conclusion counts, aggregated",
        [&options](const std::string& keep) { return take_keep(options.keep, keep); }};
}

Option clamp_option(Controller_Options& options) {
    return {"--clamp", "",
            "take an input beyond its range at the range's nearest end (fuzzylite's "
            "lock-range); nan stays nan",
            sets(options.clamp)};
}

// The number goes into an optional, so that a default of 0 remains distinct from no default at
// all.
Option default_option(Controller_Options& options) {
    return {"--default", "VALUE",
            "answer VALUE, a finite number, where no rule fires, instead of nan",
            [&options](const std::string& value) {
                return take_default(options.default_value, value);
            }};
}
