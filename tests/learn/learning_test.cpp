// The learning itself: a seeded random recording held to a reference written
// here, which measures with its own triangles, gathers every row before it
// chooses, and would tell the product from the minimum; and the rows left out.
#include "learn/learning.h"
#include "rules/rule_line.h"

#include "expected_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

Membership_Functions terms_over(const Peak_Spans& spans) {
    return membership_functions(spans);
}

/// A recording on a grid of 1/64ths of a step between peaks, so that
/// memberships and their products are exact and their ties are real ties; a
/// few values lie beyond the ranges, a few are NaN.
std::vector<Play_Row> random_recording(const Membership_Functions& terms,
                                       std::size_t count) {
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp): the same rows every run
    std::mt19937 random(2718281);
    std::vector<Play_Row> rows(count);
    for (Play_Row& row : rows) {
        for (std::size_t index = 0; index < variable_count; ++index) {
            const std::vector<Triangle>& variable = terms.at(index);
            const double low = variable.front().peak;
            const double step = variable.at(1).peak - low;
            const auto last = static_cast<int>(variable.size() - 1) * 64;
            // From a step below the range to a step above it.
            const int sixty_fourths = static_cast<int>(random() % (last + 129)) - 64;
            row.at(index) =
                random() % 1000 == 0 ? nan : low + step * sixty_fourths / 64;
        }
    }
    return rows;
}

/// What the method gives, worked out another way: every used row kept, then
/// each situation's rows ordered by degree, the first read first among
/// equals.
struct Reference {
    struct Vote_Row {
        std::uint64_t line;
        std::size_t situation;
        Term taken;
        double product;
        double minimum;
    };

    static std::optional<std::pair<Term, double>>
    strongest(const std::vector<Triangle>& variable, double x) {
        const double low = variable.front().peak;
        const double step = variable.at(1).peak - low;
        std::optional<std::pair<Term, double>> best;
        for (std::size_t term = 0; term < variable.size(); ++term) {
            const double peak = low + step * static_cast<double>(term);
            const double degree = std::max(0.0, 1.0 - std::fabs(x - peak) / step);
            if (degree > 0.0 && (!best || degree > best->second)) {
                best = std::make_pair(static_cast<Term>(term), degree);
            }
        }
        return best;
    }

    Reference(const Membership_Functions& terms, const std::vector<Play_Row>& rows,
              bool clamp) {
        for (std::size_t at = 0; at < rows.size(); ++at) {
            std::array<Term, variable_count> chosen{};
            Vote_Row vote{at + 1, 0, 0, 1.0, 1.0};
            bool used = true;
            for (std::size_t index = 0; index < variable_count && used; ++index) {
                const std::vector<Triangle>& variable = terms.at(index);
                double x = rows[at].at(index);
                if (clamp && !std::isnan(x)) {
                    x = std::min(std::max(x, variable.front().peak),
                                 variable.back().peak);
                }
                const auto best = strongest(variable, x);
                used = best.has_value();
                if (used) {
                    chosen.at(index) = best->first;
                    vote.product *= best->second;
                    vote.minimum = std::min(vote.minimum, best->second);
                }
            }
            if (!used) {
                ++left_out;
                continue;
            }
            vote.situation =
                situation_index({chosen[0], chosen[1], chosen[2], chosen[3]});
            vote.taken = chosen[4];
            votes.push_back(vote);
        }
    }

    /// Each situation's winner by `degree`.
    Situation_Conclusions winners(double Vote_Row::*degree) const {
        std::vector<Vote_Row> ordered = votes;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const Vote_Row& one, const Vote_Row& other) {
                             return one.*degree > other.*degree;
                         });
        Situation_Conclusions chosen{};
        for (const Vote_Row& vote : ordered) {
            if (!chosen.at(vote.situation)) {
                chosen.at(vote.situation) = vote.taken;
            }
        }
        return chosen;
    }

    std::vector<Vote_Row> votes;
    std::uint64_t left_out = 0;
};

std::size_t differences(const Situation_Conclusions& one,
                        const Situation_Conclusions& other) {
    std::size_t differ = 0;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        differ += one.at(situation) != other.at(situation) ? 1 : 0;
    }
    return differ;
}

TEST(Learning, agrees_with_a_reference_on_a_random_recording) {
    Peak_Spans spans;
    spans.at(static_cast<std::size_t>(Variable::Game_Time)) = Peak_Span{0, 48};
    spans.at(static_cast<std::size_t>(Variable::Desired_Position)) = Peak_Span{-96, 96};
    const Membership_Functions terms = terms_over(spans);
    const std::vector<Play_Row> rows = random_recording(terms, 20000);
    for (const bool clamp : {false, true}) {
        SCOPED_TRACE(clamp ? "clamped" : "as recorded");
        Learner learner(terms, clamp);
        std::uint64_t line = 0;
        for (const Play_Row& row : rows) {
            (void)learner.take(row, {0, ++line, 0});
        }
        const Reference reference(terms, rows, clamp);
        const Situation_Conclusions learned = learner.learned();
        EXPECT_EQ(learner.left_out().rows(), reference.left_out);
        EXPECT_EQ(learner.rows_used(), reference.votes.size());
        EXPECT_EQ(
            differences(learned, reference.winners(&Reference::Vote_Row::product)), 0U);
        // The minimum would have decided many situations otherwise.
        EXPECT_GT(
            differences(learned, reference.winners(&Reference::Vote_Row::minimum)),
            50U);
        // Each conclusion's rows and its best row, for --explain.
        std::map<std::pair<std::size_t, Term>, Vote> expected;
        for (const Reference::Vote_Row& row : reference.votes) {
            Vote& vote = expected[{row.situation, row.taken}];
            if (vote.rows++ == 0 || row.product > vote.best_degree) {
                vote.best_degree = row.product;
                vote.best_place.line = row.line;
            }
        }
        for (std::size_t situation = 0; situation < situation_count; ++situation) {
            for (const Term term : Terms_Of(conclusion)) {
                SCOPED_TRACE(situation_terms(situation_at(situation)));
                const Vote& vote = learner.votes_in(situation).conclusions.at(term);
                const Vote& wanted = expected[{situation, term}];
                EXPECT_EQ(vote.rows, wanted.rows);
                EXPECT_EQ(vote.best_degree, wanted.best_degree);
                EXPECT_EQ(vote.best_place.line, wanted.best_place.line);
            }
        }
    }
}

TEST(Learning, counts_the_rows_left_out_and_why) {
    Learner learner(terms_over({}), false);
    const std::vector<Play_Row> rows = {
        {1, 0, 0, 0, 3},   {nan, 0, 0, 0, 3}, {1, 0, 0, 0, -2},
        {1, 0, 9, nan, 3}, {1, 0, 9, 0, -2},  {7, 0, 0, 0, 3},
    };
    std::uint64_t line = 0;
    for (const Play_Row& row : rows) {
        (void)learner.take(row, {0, ++line, 0});
    }
    const Left_Out& left_out = learner.left_out();
    EXPECT_EQ(learner.rows_read(), 6U);
    EXPECT_EQ(learner.rows_used(), 1U);
    EXPECT_EQ(left_out.holding_nan, 2U);
    // Counted under the first variable that holds no term.
    EXPECT_EQ(left_out.holding_no_term,
              (std::array<std::uint64_t, variable_count>{1, 0, 1, 0, 1}));
    ASSERT_EQ(left_out.places.places.size(), 5U);
    EXPECT_EQ(left_out.places.places.front().line, 2U);
    EXPECT_EQ(left_out.places.last.line, 6U);
}

} // namespace
