// The sample grid: evenly between each pair of neighbouring peaks, each peak
// itself exactly, so that the rules of every situation are seen at its peaks.
#include "engine/surface.h"

#include <algorithm>

// n peaks give (n - 1) * steps_between_peaks + 1 values, so five peaks give 41. Each pair adds its
// lower peak but not its upper one, which keeps shared peaks from appearing twice; the last is
// added after the loop. `terms` must not be empty.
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
            // At step 0 the fraction is 0 and the value is the peak itself, without rounding. From
            // 2 to 3, step 5 gives 2.5.
            values.push_back(from + (to - from) * fraction);
        }
    }
    values.push_back(terms.back().peak);
    return values;
}

// `across` and `down` must be different premises, so that exactly two places are left to fill
// order[0] and order[1].
Surface_Grid surface_grid(const Membership_Functions& terms, const Surface_Axes& axes) {
    Surface_Grid grid{};
    const std::size_t across = premise_place(axes.across);
    const std::size_t down = premise_place(axes.down);
    std::size_t slowest = 0;
    for (std::size_t place = 0; place < premises.size(); ++place) {
        const std::vector<Triangle>& premise_terms =
            terms.at(static_cast<std::size_t>(premises.at(place)));
        if (place == across || place == down) {
            grid.values.at(place) = steps_through(premise_terms);
            continue;
        }
        grid.order.at(slowest++) = place;
        const std::optional<double> held = axes.held.at(place);
        // A held premise has a single value, so it adds no further panels.
        grid.values.at(place) =
            held ? std::vector<double>{*held} : peaks_of(premise_terms);
    }
    grid.order[2] = down;
    grid.order[3] = across;
    return grid;
}

// The point is taken apart like a number whose digits have different bases, the fastest premise
// being the last digit. With 41 values on each axis, point 43 is 43 % 41 = 2 across, then 43 / 41
// = 1 down, and the first value of both other premises.
Inputs Surface_Grid::inputs_at(std::size_t point) const {
    Inputs inputs{};
    for (std::size_t rank = premises.size(); rank-- > 0;) {
        const std::vector<double>& taken = values.at(order.at(rank));
        inputs.at(order.at(rank)) = taken.at(point % taken.size());
        point /= taken.size();
    }
    return inputs;
}

Surfaces sample_surfaces(const Controller& controller, const Surface_Axes& axes) {
    Surfaces surfaces{surface_grid(controller.terms, axes), {}};
    const Evaluator evaluator(controller);
    surfaces.values.reserve(surfaces.grid.size());
    for (std::size_t point = 0; point < surfaces.grid.size(); ++point) {
        // Answers are stored in point order, so values[i] belongs to inputs_at(i) of the same
        // grid.
        surfaces.values.push_back(evaluator.evaluate(surfaces.grid.inputs_at(point)));
    }
    return surfaces;
}
