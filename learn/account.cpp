// Every figure is the learner's own; this file only words them.
#include "learn/account.h"

#include "console/listing.h"
#include "console/number_text.h"
#include "rules/report.h"

namespace {

// Turns the learner's counts and votes into text: summary words the row and situation totals, and
// disagreements writes a block for each disputed situation. Both only read the learner. Rows are
// told by place, and a place holds a file number, so the labels must stand in the order in which
// the files were numbered. The small helpers word counts, places and reasons for both.
std::string place_text(const Play_Labels& labels, const Rule_Place& place) {
    return labels.at(place.file) + ":" + std::to_string(place.line);
}

// Only exactly 1 takes the singular; none gives "0 rows".
std::string rows_text(std::uint64_t rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

/// "4 holding nan, 6 holding a value in no term (5 rows out of Puck_Position's
/// range, 1 row out of Game_Time's range; ...)": a row counts for the first
/// of its values out of range.
std::string why_left_out(const Left_Out& left_out) {
    std::vector<std::string> reasons;
    if (left_out.holding_nan > 0) {
        reasons.push_back(std::to_string(left_out.holding_nan) + " holding nan");
    }
    std::vector<std::string> variables;
    // Each row is counted under one variable only, so this sum is a number of rows: 5 for one
    // variable and 1 for another give 6.
    std::uint64_t beyond = 0;
    for (std::size_t index = 0; index < variable_count; ++index) {
        const std::uint64_t rows = left_out.holding_no_term.at(index);
        if (rows > 0) {
            beyond += rows;
            variables.push_back(
                rows_text(rows) + " out of " +
                std::string(variable_name(static_cast<Variable>(index))) + "'s range");
        }
    }
    if (beyond > 0) {
        // The hint about --clamp stands with this reason alone, not with the nan one.
        reasons.push_back(std::to_string(beyond) + " holding a value in no term (" +
                          listed({variables.begin(), variables.end()}, ", ") +
                          "; --clamp takes such values at the range's end)");
    }
    return listed({reasons.begin(), reasons.end()}, ", ");
}

std::string places_text(const Play_Labels& labels, const Uses& uses) {
    std::vector<std::string> places;
    for (const Rule_Place& place : uses.places) {
        places.push_back(place_text(labels, place));
    }
    std::string text = listed({places.begin(), places.end()}, ", ");
    const std::string more = more_places(uses);
    // An empty answer from more_places adds nothing, so no space trails the list.
    return more.empty() ? text : text.append(" ").append(more);
}

} // namespace

std::vector<std::string> summary(const Learner& learner, const Play_Labels& labels) {
    const Left_Out& left_out = learner.left_out();
    std::vector<std::string> lines;
    lines.push_back(rows_text(learner.rows_read()) + " read, " +
                    std::to_string(learner.rows_used()) + " used");
    // With no row left out there is neither reason nor place to tell, so both lines are dropped.
    if (left_out.rows() > 0) {
        lines.push_back(rows_text(left_out.rows()) +
                        " left out: " + why_left_out(left_out));
        lines.push_back("left out: " + places_text(labels, left_out.places));
    }
    // A disputed situation is also a learned one, so the second count is part of the first, not
    // added to it.
    lines.push_back(std::to_string(learner.situations_learned()) + " of " +
                    std::to_string(situation_count) + " situations learned, " +
                    std::to_string(learner.situations_disputed()) +
                    " where the play disagreed");
    return lines;
}

std::string disagreements(const Learner& learner, const Play_Labels& labels) {
    std::string text;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        const Situation_Votes& votes = learner.votes_in(situation);
        if (!votes.disputed()) {
            continue;
        }
        // The winner is present here: a disputed situation has had votes, and Learner::take sets
        // the winner with the first of them.
        const Term winner = *votes.winner;
        // Each block ends its own last line, so this extra line end leaves a blank line between
        // blocks and none before the first. With no dispute the text stays empty.
        text.append(text.empty() ? "" : "\n")
            .append(situation_terms(situation_at(situation)))
            .append(": learned ")
            .append(term_text(conclusion, winner))
            .append(" from ")
            .append(place_text(labels, votes.conclusions.at(winner).best_place))
            .append("\n");
        for (const Term term : Terms_Of(conclusion)) {
            const Vote& vote = votes.conclusions.at(term);
            // A conclusion without rows has no real best place to tell.
            if (vote.rows == 0) {
                continue;
            }
            text.append("  ")
                .append(term_text(conclusion, term))
                .append(": ")
                .append(rows_text(vote.rows))
                .append(", best degree ")
                .append(number_text(vote.best_degree))
                .append(" at ")
                .append(place_text(labels, vote.best_place))
                .append(term == winner ? " (learned)\n" : "\n");
        }
    }
    return text;
}
