// Layout of the report. The grid fits 80 columns: a row per Puck_Position
// and Possession, a column per Game_Score and Game_Time.
#include "check/report.h"

#include "rules/report.h"
#include "rules/situation.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace {

// The heading and the rows both group their columns by this number, which keeps each score above
// its own times.
constexpr std::size_t time_count = term_count(Variable::Game_Time);

// Each column is a blank wider than the longest text it shows.
constexpr std::size_t cell_width = longest_term(conclusion) + 1;
constexpr std::size_t puck_width = longest_term(Variable::Puck_Position) + 2;
// The heading's labels and the row labels are both padded to this width, so the cells start in the
// same column on every line. It takes the longer of the two and adds two blanks.
constexpr std::size_t label_width =
    std::max(std::string_view("Game_Score:").size(),
             puck_width + longest_term(Variable::Possession)) +
    2;

// A text longer than `width` comes back whole: the columns after it would shift, but nothing is
// cut off.
std::string pad(std::string_view text, std::size_t width) {
    std::string padded(text);
    padded.resize(std::max(width, padded.size()), ' ');
    return padded;
}

std::string trim_end(std::string line) {
    // For a line that is empty or all blanks the search gives npos, and npos + 1 wraps round to 0,
    // so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The two heading lines: scores over their four times.
void print_grid_heading(std::ostream& out) {
    std::string scores = pad("Game_Score:", label_width);
    std::string times = pad("Game_Time:", label_width);
    for (const Term score : Terms_Of(Variable::Game_Score)) {
        // The one extra blank matches the one that follows each group of times below; without it
        // the second score would stand one column too far left, and the third two.
        scores +=
            pad(term_text(Variable::Game_Score, score), time_count * cell_width + 1);
        for (const Term time : Terms_Of(Variable::Game_Time)) {
            times += pad(term_text(Variable::Game_Time, time), cell_width);
        }
        times += ' ';
    }
    out << trim_end(scores) << '\n' << trim_end(times) << '\n';
}

// Exactly one conclusion is shown by its term; the two other cases must be sorted out first, since
// front() needs a conclusion to be there.
std::string_view cell(const Rule_Base& rule_base, std::size_t situation) {
    const std::vector<Term> conclusions = rule_base.conclusions(situation);
    if (conclusions.empty()) {
        return ".";
    }
    if (conclusions.size() > 1) {
        return "!";
    }
    return term_text(conclusion, conclusions.front());
}

void print_grid(std::ostream& out, const Rule_Base& rule_base) {
    out << "\nCoverage: a row per Puck_Position and Possession, a column per "
           "Game_Score\n"
           "and Game_Time. A cell is the Desired_Position the rules give, \".\" where\n"
           "no rule does, \"!\" where rules disagree.\n\n";
    print_grid_heading(out);
    constexpr std::size_t cells_in_row = term_count(Variable::Game_Score) * time_count;
    // With 3 scores and 4 times a row holds 12 situations, so `first` runs 0, 12, 24 and so on,
    // giving 252 / 12 = 21 rows. This relies on the numbering of situations: Game_Time has to
    // change fastest and Game_Score next, so that the 12 in a row share their Puck_Position and
    // Possession.
    for (std::size_t first = 0; first < situation_count; first += cells_in_row) {
        const Situation situation = situation_at(first);
        if (first > 0 && situation[1] == 0) {
            out << '\n'; // a blank line between Puck_Position groups
        }
        // The two paddings add up to label_width, the width the heading lines start with.
        std::string row =
            pad(term_text(Variable::Puck_Position, situation[0]), puck_width) +
            pad(term_text(Variable::Possession, situation[1]),
                label_width - puck_width);
        for (std::size_t column = 0; column < cells_in_row; ++column) {
            row += pad(cell(rule_base, first + column), cell_width);
            // Columns 3, 7 and 11 end a score's group and get the blank that the heading has there
            // too.
            row += column % time_count == time_count - 1 ? " " : "";
        }
        out << trim_end(row) << '\n';
    }
}

void print_conflicts(std::ostream& out, const Rule_Base& rule_base) {
    for (const Conflict& conflict : conflicts_of(rule_base)) {
        const Conflict_Listing listing = conflict_listing(rule_base, conflict);
        out << '\n' << listing.heading << '\n';
        for (const std::string& line : listing.lines) {
            out << line << '\n';
        }
    }
}

void print_reused_numbers(std::ostream& out, const Rule_Base& rule_base,
                          const Rule_Numbers& numbers) {
    const std::map<std::int32_t, Uses>& reused = numbers.reused();
    // Returning here keeps the heading from being printed with nothing under it.
    if (reused.empty()) {
        return;
    }
    out << "\nRule numbers used more than once:\n";
    for (const auto& [number, uses] : reused) {
        out << "RULE " << number << ", " << uses.count
            << " times: " << places_listed(rule_base, uses, " ") << '\n';
    }
}

} // namespace

// Each section after the summary writes its own blank line first, so a section with nothing to
// tell leaves no gap.
void print_report(std::ostream& out, const Rule_Base& rule_base,
                  const Rule_Numbers& numbers) {
    out << counts_text(counts_of(rule_base, numbers));
    print_grid(out, rule_base);
    print_conflicts(out, rule_base);
    print_reused_numbers(out, rule_base, numbers);
}

// There is no heading and no closing line, so a rule base that covers everything prints nothing at
// all.
void print_missing_situations(std::ostream& out, const Rule_Base& rule_base) {
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        if (rule_base.conclusions(situation).empty()) {
            out << situation_terms(situation_at(situation)) << '\n';
        }
    }
}
