// The figures summed as the rows stream past; errors over the answered rows,
// as FisPro takes them, the default's answers among them.
#include "eval/score.h"

#include "console/number_text.h"
#include "console/shown_text.h"
#include "engine/value_line.h"
#include "rules/report.h"

#include <algorithm>
#include <cmath>

namespace {

// The larger of the two widths is used, so text longer than `width` is kept whole instead of being
// cut by resize.
std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

} // namespace

// `taken` is written before the finite check, so it holds a usable position only when the
// complaint is empty. A nan or infinity that read_value accepts is refused here, since one such
// row would spoil every sum of errors.
Complaint read_position_taken(std::string_view text, const Controller& controller,
                              double& taken) {
    Point_Value value;
    Complaint complaint = read_value(conclusion, text, value);
    if (!complaint.empty()) {
        return complaint;
    }
    taken = value_of(value, conclusion, controller.terms);
    return std::isfinite(taken)
               ? ""
               : "the position taken, " + in_quotes(text) + ", is not a finite number";
}

Score::Score(const Controller& controller, std::size_t situations_covered,
             std::string label)
    : positions_(controller.terms_of(conclusion)),
      situations_covered_(situations_covered), label_(std::move(label)) {}

// Takes one row into the running totals; no row is kept, only sums, counts and line numbers. A row
// answered by the default counts both as unfired and as answered, while a nan answer counts as a
// row but adds no error.
void Score::add(const Evaluator::Answer& answer, double taken, std::uint64_t line) {
    ++rows_;
    if (!answer.fired) {
        unfired_.add({0, line, 0});
    }
    if (std::isnan(answer.value)) {
        return;
    }
    ++answered_;
    // An answer of 43 where 40 was taken adds 3 to errors_ and 9 to squared_errors_.
    const double error = std::fabs(answer.value - taken);
    squared_errors_ += error * error;
    errors_ += error;
    // The comparison is strict, so among equal largest errors the earliest line is the one
    // reported.
    if (error > largest_error_) {
        largest_error_ = error;
        largest_error_line_ = line;
    }
    // Both are numbers, so each has a nearest term.
    agreement_.at(*nearest_term(positions_, taken))
        .at(*nearest_term(positions_, answer.value)) += 1;
}

std::string Score::figures() const {
    const auto place = [&](std::uint64_t line) {
        return label_ + ":" + std::to_string(line);
    };
    std::string unfired_places;
    for (const Rule_Place& row : unfired_.places) {
        unfired_places.append(unfired_places.empty() ? "" : ", ")
            .append(place(row.line));
    }
    const std::string more = more_places(unfired_);
    if (!more.empty()) {
        unfired_places.append(" ").append(more);
    }
    // With no row answered the mean is nan, not 0, which would read as a perfect score. Errors of
    // 3 and 4 give an MAE of 3.5 and an RMSE of the root of 12.5, about 3.54.
    const auto per_row = [&](double sum) {
        return answered_ > 0 ? sum / static_cast<double>(answered_) : std::nan("");
    };
    std::uint64_t agreeing = 0;
    for (const Term term : Terms_Of(conclusion)) {
        // The diagonal holds the rows where the position taken and the answer lie nearest the same
        // term.
        agreeing += agreement_.at(term).at(term);
    }
    const std::vector<Count> counts = {
        {"Rows", std::to_string(rows_)},
        {"Answered", std::to_string(answered_)},
        {"No rule fires", std::to_string(unfired_.count), unfired_places},
        {"Situations covered", std::to_string(situations_covered_) + " of " +
                                   std::to_string(situation_count)},
        {"RMSE", number_text(std::sqrt(per_row(squared_errors_)))},
        {"MAE", number_text(per_row(errors_))},
        {"Largest error", answered_ > 0 ? number_text(largest_error_) + " at " +
                                              place(largest_error_line_)
                                        : "nan"},
        {"Terms agree", std::to_string(agreeing) + " of " + std::to_string(answered_)},
    };
    return counts_text(counts);
}

// One width serves every column, so it is found over all the counts before any line is written.
std::string Score::agreement() const {
    std::size_t width = longest_term(conclusion);
    for (const Term_Counts& row : agreement_) {
        for (const std::uint64_t count : row) {
            width = std::max(width, std::to_string(count).size());
        }
    }
    // Two more spaces keep neighbouring columns apart: with a longest term of 2 letters and a
    // largest count of 1234, each column is 6 wide.
    width += 2;
    std::string text = "Agreement by term: a row per term of the position taken, a "
                       "column per\nterm whose peak lies nearest the answer.\n\n";
    std::string heading = padded("", width);
    for (const Term term : Terms_Of(conclusion)) {
        heading.append(padded(std::string(term_text(conclusion, term)), width));
    }
    // Padding after the last column is cut, so no line ends in spaces.
    heading.erase(heading.find_last_not_of(' ') + 1);
    text.append(heading).append("\n");
    for (const Term taken : Terms_Of(conclusion)) {
        std::string line = padded(std::string(term_text(conclusion, taken)), width);
        // The outer loop picks the term taken and the inner one the term answered, the same order
        // in which add() indexes agreement_.
        for (const Term answered : Terms_Of(conclusion)) {
            line.append(
                padded(std::to_string(agreement_.at(taken).at(answered)), width));
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text.append(line).append("\n");
    }
    return text;
}

// Reads the totals as they stand, so it covers just the rows added before the call.
std::string Score::report() const {
    return figures() + "\n" + agreement();
}
