// Rule-file checks shared by the fault tests and the fuzz target.
#include "rule_file_check.h"

#include "rules/rule_line.h"

#include <cstdint>

namespace {

// Game_Time varies fastest within a batch.
constexpr std::size_t time_terms = term_count(Variable::Game_Time);

/// Whether `rule` stands rightly at `place` in the batch that `first` opens.
bool continues_batch(const Rule& first, const Rule& rule, std::size_t place) {
    const auto index = static_cast<Term>(place);
    // Unsigned addition wraps where signed addition would overflow: after 2147483647 comes
    // -2147483648.
    const auto expected_number = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(first.number) + static_cast<std::uint32_t>(place));
    // The opening rule is compared with itself, so for it only score 0 and time 0 are really
    // tested. Score 1 starts at place time_terms.
    return rule.number == expected_number &&
           rule.term(Variable::Puck_Position) == first.term(Variable::Puck_Position) &&
           rule.term(Variable::Possession) == first.term(Variable::Possession) &&
           rule.term(Variable::Desired_Position) ==
               first.term(Variable::Desired_Position) &&
           rule.term(Variable::Game_Score) == index / time_terms &&
           rule.term(Variable::Game_Time) == index % time_terms;
}

struct Scan {
    std::string error;        ///< the first fault, or ""
    std::size_t whole_length; ///< bytes of whole batches before it
};

Scan scan_batches(std::string_view content) {
    Rule first{};
    std::size_t line_number = 0;
    std::size_t start = 0;
    std::size_t whole_length = 0;
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        // Captures by reference, so a fault carries the whole length reached so far; lines are
        // told counting from 1.
        const auto fault = [&](const std::string& what) {
            return Scan{"line " + std::to_string(line_number + 1) + ": " + what,
                        whole_length};
        };
        // A last line without its line end is a fault even if its rule is complete.
        if (end == std::string_view::npos) {
            return fault("no line end");
        }
        const Parsed_Rule_Line parsed =
            parse_rule_line(content.substr(start, end - start));
        if (!parsed.rule) {
            return fault(parsed.error);
        }
        const std::size_t place = line_number % rules_per_batch;
        // Each batch is held to its own first rule, so numbers need not run on from one batch to
        // the next.
        first = place == 0 ? *parsed.rule : first;
        if (!continues_batch(first, *parsed.rule, place)) {
            return fault("does not continue its batch");
        }
        start = end + 1;
        ++line_number;
        whole_length = place == rules_per_batch - 1 ? start : whole_length;
    }
    // Empty content has no fault and a whole length of 0.
    if (line_number % rules_per_batch != 0) {
        return {"the last batch has only " +
                    std::to_string(line_number % rules_per_batch) + " lines",
                whole_length};
    }
    return {"", whole_length};
}

} // namespace

std::string find_broken_batch(std::string_view content) {
    return scan_batches(content).error;
}

// Also meaningful when there is a fault: it is where the last whole batch before it ends.
std::size_t whole_batches_length(std::string_view content) {
    return scan_batches(content).whole_length;
}
