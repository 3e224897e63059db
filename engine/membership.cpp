// Triangles derived from the vocabulary alone, and the ranges that move them.
#include "engine/membership.h"

#include "console/listing.h"
#include "console/number_text.h"
#include "console/shown_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::optional<Variable> variable_named(std::string_view name) {
    for (std::size_t index = 0; index < variable_count; ++index) {
        if (variable_name(static_cast<Variable>(index)) == name) {
            return static_cast<Variable>(index);
        }
    }
    return std::nullopt;
}

std::string variable_list() {
    std::vector<std::string_view> names;
    for (std::size_t index = 0; index < variable_count; ++index) {
        names.push_back(variable_name(static_cast<Variable>(index)));
    }
    return listed(names, " or ");
}

std::optional<double> number_in(std::string_view text) {
    // from_chars takes no plus sign, yet people write one.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

Complaint why_not_a_span(std::string_view low, std::string_view high,
                         std::optional<Peak_Span>& span) {
    const std::optional<double> low_number = number_in(low);
    const std::optional<double> high_number = number_in(high);
    if (!low_number || !high_number) {
        return in_quotes(low_number ? high : low) + " is not a number";
    }
    if (*low_number >= *high_number) {
        return "LOW must be below HIGH";
    }
    span = Peak_Span{*low_number, *high_number};
    return {};
}

/// Whether neighbouring peaks stand far enough apart to be told apart.
bool peaks_apart(const std::vector<Triangle>& terms) {
    return std::all_of(terms.begin(), terms.end(), [](const Triangle& term) {
        return term.peak - term.left_foot >= closest_peaks &&
               term.right_foot - term.peak >= closest_peaks;
    });
}

} // namespace

Peak_Span default_span(Variable variable) {
    return {0.0, static_cast<double>(term_count(variable) - 1)};
}

std::optional<std::vector<Triangle>> spread_terms(Variable variable,
                                                  const Peak_Span& span) {
    const std::size_t count = term_count(variable);
    const double step = (span.high - span.low) / static_cast<double>(count - 1);
    // Every peak is computed once, so that a foot and the neighbouring peak
    // are the same number and the same text.
    std::vector<double> peaks{span.low - step};
    for (std::size_t index = 0; index + 1 < count; ++index) {
        peaks.push_back(span.low + static_cast<double>(index) * step);
    }
    peaks.push_back(span.high);
    peaks.push_back(span.high + step);
    for (std::size_t index = 0; index < peaks.size(); ++index) {
        if (!std::isfinite(peaks[index]) ||
            (index > 0 && peaks[index - 1] >= peaks[index])) {
            return std::nullopt;
        }
    }
    std::vector<Triangle> terms;
    for (std::size_t index = 1; index + 1 < peaks.size(); ++index) {
        terms.push_back({peaks[index - 1], peaks[index], peaks[index + 1]});
    }
    return terms;
}

Membership_Functions membership_functions(const Peak_Spans& spans) {
    Membership_Functions functions;
    for (std::size_t index = 0; index < variable_count; ++index) {
        const auto variable = static_cast<Variable>(index);
        functions.at(index) =
            spread_terms(variable, spans.at(index).value_or(default_span(variable)))
                .value();
    }
    return functions;
}

Complaint take_range(Peak_Spans& spans, const std::string& range) {
    const std::size_t equals = range.find('=');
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
    const std::optional<std::vector<Triangle>> terms = spread_terms(*variable, *span);
    if (!terms) {
        return "too wide or too narrow to set its terms apart";
    }
    if (!peaks_apart(*terms)) {
        return "neighbouring peaks must stand at least " + number_text(closest_peaks) +
               " apart";
    }
    std::optional<Peak_Span>& kept = spans.at(static_cast<std::size_t>(*variable));
    if (kept) {
        return std::string(variable_name(*variable)) + " has a range already";
    }
    kept = span;
    return {};
}
