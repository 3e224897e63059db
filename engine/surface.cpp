// The sample grid: evenly between each pair of neighbouring peaks, each peak
// itself exactly, so that the rules of every situation are seen at its peaks.
#include "engine/surface.h"

#include <algorithm>

namespace {

const std::vector<Triangle>& terms_of(const Membership_Functions& terms,
                                      Variable variable) {
    return terms.at(static_cast<std::size_t>(variable));
}

std::vector<double> peaks_of(const std::vector<Triangle>& terms) {
    std::vector<double> peaks(terms.size());
    std::transform(terms.begin(), terms.end(), peaks.begin(),
                   [](const Triangle& triangle) { return triangle.peak; });
    return peaks;
}

std::vector<double> steps_through(const std::vector<Triangle>& terms) {
    std::vector<double> values;
    for (std::size_t term = 0; term + 1 < terms.size(); ++term) {
        const double from = terms[term].peak;
        const double to = terms[term + 1].peak;
        for (std::size_t step = 0; step < steps_between_peaks; ++step) {
            // The fraction first: the whole step times a count could pass the
            // largest double on the widest ranges allowed.
            const double fraction =
                static_cast<double>(step) / static_cast<double>(steps_between_peaks);
            values.push_back(from + (to - from) * fraction);
        }
    }
    values.push_back(terms.back().peak);
    return values;
}

} // namespace

Surface_Grid surface_grid(const Membership_Functions& terms) {
    return {steps_through(terms_of(terms, Variable::Puck_Position)),
            steps_through(terms_of(terms, Variable::Game_Time)),
            peaks_of(terms_of(terms, Variable::Possession)),
            peaks_of(terms_of(terms, Variable::Game_Score))};
}

Panel panel_at(const Surface_Grid& grid, std::size_t panel) {
    return {static_cast<Term>(panel / grid.score_peaks.size()),
            static_cast<Term>(panel % grid.score_peaks.size())};
}

Inputs Surfaces::inputs_at(std::size_t point) const {
    const std::size_t in_panel = point % grid.panel_size();
    const Panel panel = panel_at(grid, point / grid.panel_size());
    return {grid.across.at(in_panel % grid.across.size()),
            grid.possession_peaks.at(panel.possession),
            grid.score_peaks.at(panel.score),
            grid.down.at(in_panel / grid.across.size())};
}

Surfaces sample_surfaces(const Controller& controller,
                         const Membership_Functions& terms) {
    Surfaces surfaces{surface_grid(terms), {}};
    const std::size_t points = surfaces.grid.panel_count() * surfaces.grid.panel_size();
    surfaces.values.reserve(points);
    for (std::size_t point = 0; point < points; ++point) {
        surfaces.values.push_back(controller.evaluate(surfaces.inputs_at(point)));
    }
    return surfaces;
}
