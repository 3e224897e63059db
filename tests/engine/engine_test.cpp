// The engine in-process: the evaluation, and the grid its surfaces are sampled
// on.
#include "engine/evaluation.h"
#include "engine/surface.h"
#include "rules/situation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// The evaluation where faults hide: memberships within fuzzylite's tolerance
// of a peak or a foot, strengths too small to fire, points outside a range,
// conflicts aggregated, and a rule base with no rules.
namespace {

Membership_Functions default_terms() {
    Membership_Functions terms;
    for (std::size_t index = 0; index < variable_count; ++index) {
        const auto variable = static_cast<Variable>(index);
        terms.at(index) = spread_terms(variable, default_span(variable)).value();
    }
    return terms;
}

/// The controller whose only rules give `situation` the `desired` terms.
Evaluator only(std::size_t situation, const std::vector<Term>& desired) {
    Controller controller;
    controller.terms = default_terms();
    for (const Term term : desired) {
        controller.rules.push_back(rule_for(0, situation_at(situation), term));
    }
    return Evaluator(controller);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Membership, FollowsFuzzyliteWithinItsTolerance) {
    const Triangle triangle{0.0, 1.0, 2.0};
    struct Case {
        const char* name;
        double x;
        double expected;
    };
    const Case cases[] = {
        {"at the peak", 1.0, 1.0},
        {"just above the peak, within the tolerance", 1.0 + 9e-7, 1.0},
        {"just below the peak, within the tolerance", 1.0 - 9e-7, 1.0},
        {"beyond the tolerance above the peak", 1.0 + 2e-6, 1.0 - 2e-6},
        {"on the rising side", 0.25, 0.25},
        {"on the falling side", 1.5, 0.5},
        {"at the left foot", 0.0, 0.0},
        {"just outside the left foot, within the tolerance", -5e-7, -5e-7},
        {"just outside the right foot, within the tolerance", 2.0 + 5e-7, -5e-7},
        {"beyond the tolerance outside the left foot", -2e-6, 0.0},
        {"far outside", 7.0, 0.0},
    };
    for (const Case& row : cases) {
        EXPECT_NEAR(membership(triangle, row.x), row.expected, 1e-15) << row.name;
    }
    EXPECT_TRUE(std::isnan(membership(triangle, nan)));
}

TEST(Membership, NamesTheStrongestAndTheNearestTermAsFuzzyliteWould) {
    const std::vector<Triangle> puck =
        default_terms().at(static_cast<std::size_t>(Variable::Puck_Position));
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double x;
        std::optional<Term> strongest;
        double degree;
        std::optional<Term> nearest;
    };
    // DDEF is 0, SDEF 1, ..., DOFF 6, each at its own peak.
    const Case cases[] = {
        {"at a peak", 3.0, 3, 1.0, 3},
        {"nearer a peak", 3.25, 3, 0.75, 3},
        {"half-way: the lower code", 4.5, 4, 0.5, 4},
        {"within the tolerance past half-way: still the lower code", 4.5 + 4e-7, 4,
         0.4999996, 4},
        {"beyond the tolerance past half-way", 4.5 + 2e-6, 5, 0.500002, 5},
        {"at the first peak", 0.0, 0, 1.0, 0},
        {"in the outer half of the last triangle", 6.5, 6, 0.5, 6},
        {"at the outer foot: no term", 7.0, std::nullopt, 0.0, 6},
        {"within the tolerance of the outer foot: no term", -1.0 + 5e-7, std::nullopt,
         0.0, 0},
        {"far beyond", infinity, std::nullopt, 0.0, 6},
        {"far below", -infinity, std::nullopt, 0.0, 0},
        {"nan", nan, std::nullopt, 0.0, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<Term_Degree> strongest = strongest_term(puck, row.x);
        ASSERT_EQ(strongest.has_value(), row.strongest.has_value());
        if (strongest) {
            EXPECT_EQ(strongest->term, *row.strongest);
            EXPECT_NEAR(strongest->degree, row.degree, 1e-12);
        }
        EXPECT_EQ(nearest_term(puck, row.x), row.nearest);
    }
    EXPECT_EQ(clamped(puck, 9.0), 6.0);
    EXPECT_EQ(clamped(puck, -infinity), 0.0);
    EXPECT_TRUE(std::isnan(clamped(puck, nan)));
}

TEST(Controller, AnswersNothingForAnEmptyRuleBase) {
    Controller empty;
    empty.terms = default_terms();
    const Evaluator controller(empty);
    for (const Inputs& inputs : {Inputs{0, 0, 0, 0}, Inputs{3.5, 1.2, 0.4, 2.9}}) {
        EXPECT_TRUE(std::isnan(controller.evaluate(inputs)));
    }
}

// SDEF OWN BEH 1ST is situation 1 x 3 x 3 x 4 = 36; NEU and ONEU are 3 and 4.
constexpr std::size_t sdef_own_beh_1st = 36;

TEST(Controller, GivesTheConclusionsPeakAtItsSituationsPeaks) {
    const Evaluator controller = only(sdef_own_beh_1st, {3});
    EXPECT_NEAR(controller.evaluate({1, 0, 0, 0}), 3.0, 1e-12);
    EXPECT_TRUE(std::isnan(controller.evaluate({2, 0, 0, 0})));
}

TEST(Controller, AggregatesTheConclusionsOfAConflict) {
    const Evaluator conflict = only(sdef_own_beh_1st, {3, 4});
    // The centroid's 100 midpoints stand a little off 3.5's symmetry.
    EXPECT_NEAR(conflict.evaluate({1, 0, 0, 0}), 3.5, 1e-3);
    const Evaluator one_way = only(sdef_own_beh_1st, {4});
    // Between peaks, the strength cuts each conclusion's triangle.
    const Inputs between{1.3, 0.2, 0.1, 0.4};
    EXPECT_GT(conflict.evaluate(between), 3.0);
    EXPECT_LT(conflict.evaluate(between), one_way.evaluate(between));
}

TEST(Controller, FiresNoRuleWhoseStrengthIsWithinTheToleranceOfZero) {
    const Evaluator controller = only(sdef_own_beh_1st, {3});
    // SDEF's feet are at 0 and 2.
    EXPECT_TRUE(std::isnan(controller.evaluate({2 - 9e-7, 0, 0, 0})));
    EXPECT_NEAR(controller.evaluate({2 - 2e-6, 0, 0, 0}), 3.0, 1e-12);
    EXPECT_TRUE(std::isnan(controller.evaluate({1, 0, 0, 1 - 9e-7})));
}

TEST(Controller, AnswersOutsideTheRangeWhereATriangleReaches) {
    // DDEF OWN BEH 1ST, situation 0; DDEF's left foot is at -1.
    const Evaluator controller = only(0, {6});
    EXPECT_NEAR(controller.evaluate({-0.5, 0, 0, 0}),
                controller.evaluate({0.5, 0, 0, 0}), 1e-12);
    EXPECT_TRUE(std::isnan(controller.evaluate({-1.5, 0, 0, 0})));
}

TEST(Controller, PassesOverANanInputAsFuzzyliteDoes) {
    const Evaluator controller = only(sdef_own_beh_1st, {3});
    EXPECT_NEAR(controller.evaluate({1, 0, nan, 0}), 3.0, 1e-12);
    EXPECT_TRUE(std::isnan(controller.evaluate({nan, nan, nan, nan})));
}

} // namespace

namespace {

TEST(Controller, StaysFiniteOverTheWidestOutputRangeAllowed) {
    Controller widest;
    widest.terms = default_terms();
    widest.terms.at(static_cast<std::size_t>(conclusion)) =
        spread_terms(conclusion, {-largest_output_magnitude, largest_output_magnitude})
            .value();
    // Every situation concludes DOFF, the last term, whose peak is the top of
    // the range: the largest moments the centroid can sum.
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        widest.rules.push_back(rule_for(0, situation_at(situation), 6));
    }
    const Evaluator controller(widest);
    for (const Inputs& inputs : {Inputs{0, 0, 0, 0}, Inputs{3.5, 1.2, 0.4, 2.9}}) {
        const double answer = controller.evaluate(inputs);
        EXPECT_TRUE(std::isfinite(answer)) << answer;
        EXPECT_LE(answer, largest_output_magnitude);
    }
}

} // namespace

// The sample grid: each panel spans both ranges, holds every peak exactly,
// and steps at most a tenth of the distance between neighbouring peaks.
namespace {

Membership_Functions spread(const std::array<Peak_Span, variable_count>& spans) {
    Membership_Functions terms;
    for (std::size_t index = 0; index < variable_count; ++index) {
        terms.at(index) =
            spread_terms(static_cast<Variable>(index), spans.at(index)).value();
    }
    return terms;
}

void expect_steps_through_peaks(const std::vector<double>& values,
                                const std::vector<Triangle>& terms, const char* axis) {
    EXPECT_EQ(values.front(), terms.front().peak) << axis;
    EXPECT_EQ(values.back(), terms.back().peak) << axis;
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << axis;
    for (const Triangle& term : terms) {
        EXPECT_NE(std::find(values.begin(), values.end(), term.peak), values.end())
            << axis << " lacks the peak " << term.peak;
    }
    const double gap = terms[1].peak - terms[0].peak;
    for (std::size_t at = 1; at < values.size(); ++at) {
        EXPECT_TRUE(std::isfinite(values[at])) << axis;
        EXPECT_LE(values[at] - values[at - 1], gap / 10 * (1 + 1e-12)) << axis;
    }
}

TEST(SurfaceGrid, StepsThroughEveryPeakOfEachRange) {
    const std::array<Peak_Span, variable_count> defaults = {
        default_span(Variable::Puck_Position), default_span(Variable::Possession),
        default_span(Variable::Game_Score), default_span(Variable::Game_Time),
        default_span(Variable::Desired_Position)};
    const std::array<Peak_Span, variable_count> measured = {
        Peak_Span{0, 200}, {-1, 1}, {0.5, 0.75}, {0, 60}, {-100, 100}};
    // Near the widest allowed: a step times a count would pass the largest
    // double.
    const std::array<Peak_Span, variable_count> widest = {
        Peak_Span{-8e307, 8e307}, {-1, 1}, {0.5, 0.75}, {-8e307, 8e307}, {-100, 100}};
    for (const auto& spans : {defaults, measured, widest}) {
        const Membership_Functions terms = spread(spans);
        const Surface_Grid grid = surface_grid(terms, {});
        expect_steps_through_peaks(grid.across(), terms.at(0), "Puck_Position");
        expect_steps_through_peaks(grid.down(), terms.at(3), "Game_Time");
        EXPECT_EQ(grid.values.at(1).size(), term_count(Variable::Possession));
        EXPECT_EQ(grid.values.at(2).at(1), terms.at(2).at(1).peak);
        EXPECT_GE(grid.panel_count() * grid.panel_size(), 17000U);
    }
}

TEST(Surfaces, SampleEachPanelRowByRow) {
    const std::array<Peak_Span, variable_count> spans = {
        Peak_Span{0, 200}, {-1, 1}, {0.5, 0.75}, {0, 60}, {-100, 100}};
    Controller controller;
    controller.terms = spread(spans);
    controller.rules = {rule_for(0, situation_at(situation_count - 1), 2)};
    const Surfaces surfaces = sample_surfaces(controller);
    const Surface_Grid& grid = surfaces.grid;
    ASSERT_EQ(surfaces.values.size(), grid.panel_count() * grid.panel_size());
    // The last situation, DOFF OPP AHE END, answers only at the far corner of
    // the last panel, the last point sampled.
    const Inputs corner = surfaces.grid.inputs_at(surfaces.values.size() - 1);
    EXPECT_EQ(corner, (Inputs{200, 1, 0.75, 60}));
    EXPECT_FALSE(std::isnan(surfaces.values.back()));
    EXPECT_EQ(std::count_if(surfaces.values.begin(), surfaces.values.end(),
                            [](double value) { return !std::isnan(value); }),
              steps_between_peaks * steps_between_peaks);
}

} // namespace
