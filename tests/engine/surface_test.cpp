// The sample grid: each panel spans both ranges, holds every peak exactly,
// and steps at most a tenth of the distance between neighbouring peaks.
#include "engine/surface.h"
#include "rules/situation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Spans are taken in the order of Variable, since the index is cast to it. A span that
// spread_terms refuses makes value() throw, so the test fails at once instead of running on
// missing terms.
Membership_Functions spread(const std::array<Peak_Span, variable_count>& spans) {
    Membership_Functions terms;
    for (std::size_t index = 0; index < variable_count; ++index) {
        terms.at(index) =
            spread_terms(static_cast<Variable>(index), spans.at(index)).value();
    }
    return terms;
}

// Needs a non-empty `values` and at least two terms. The ends are compared exactly, with no
// tolerance.
void expect_steps_through_peaks(const std::vector<double>& values,
                                const std::vector<Triangle>& terms, const char* axis) {
    EXPECT_EQ(values.front(), terms.front().peak) << axis;
    EXPECT_EQ(values.back(), terms.back().peak) << axis;
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << axis;
    // Exact equality on purpose: a grid built by adding up rounded steps could land beside a peak
    // such as 200/6 and miss it.
    for (const Triangle& term : terms) {
        EXPECT_NE(std::find(values.begin(), values.end(), term.peak), values.end())
            << axis << " lacks the peak " << term.peak;
    }
    // The first gap stands for the whole axis, which holds only while the peaks are evenly spread.
    const double gap = terms[1].peak - terms[0].peak;
    for (std::size_t at = 1; at < values.size(); ++at) {
        EXPECT_TRUE(std::isfinite(values[at])) << axis;
        // The factor leaves room for rounding: with a gap of 20 a step may reach 2 and about 2e-12
        // more.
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
        // The two variables that are not axes take only their peaks, one value for each term.
        EXPECT_EQ(grid.values.at(1).size(), term_count(Variable::Possession));
        EXPECT_EQ(grid.values.at(2).at(1), terms.at(2).at(1).peak);
        // Three Possession terms by three Game_Score terms make nine panels of 61 x 31 points,
        // 17019 in all.
        EXPECT_GE(grid.panel_count() * grid.panel_size(), 17000U);
    }
}

TEST(Surfaces, SampleEachPanelRowByRow) {
    const std::array<Peak_Span, variable_count> spans = {
        Peak_Span{0, 200}, {-1, 1}, {0.5, 0.75}, {0, 60}, {-100, 100}};
    Controller controller;
    controller.terms = spread(spans);
    // With a single rule, any point outside its situation has no answer and samples as NaN.
    controller.rules = {rule_for(0, situation_at(situation_count - 1), 2)};
    const Surfaces surfaces = sample_surfaces(controller);
    const Surface_Grid& grid = surfaces.grid;
    ASSERT_EQ(surfaces.values.size(), grid.panel_count() * grid.panel_size());
    // The last situation, DOFF OPP AHE END, answers only at the far corner of
    // the last panel, the last point sampled.
    const Inputs corner = surfaces.grid.inputs_at(surfaces.values.size() - 1);
    EXPECT_EQ(corner, (Inputs{200, 1, 0.75, 60}));
    EXPECT_FALSE(std::isnan(surfaces.values.back()));
    // Along each axis the last term is zero at the neighbouring peak, its foot, and fires from the
    // next step up to its own peak: ten steps each way, so 100 points, all in the last panel.
    EXPECT_EQ(std::count_if(surfaces.values.begin(), surfaces.values.end(),
                            [](double value) { return !std::isnan(value); }),
              steps_between_peaks * steps_between_peaks);
}

} // namespace
