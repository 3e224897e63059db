// Where the controller is sampled to draw its control surfaces: a grid over
// Puck_Position (across) and Game_Time (down) for each Possession and
// Game_Score peak, and the controller's answer at every point.
#pragma once

#include "engine/evaluation.h"

#include <cstddef>
#include <vector>

/// The values of each sampled input; a panel for each possession by score.
struct Surface_Grid {
    /// Puck_Position: its whole range, every peak, ten steps between peaks.
    std::vector<double> across;
    /// Game_Time, likewise.
    std::vector<double> down;
    std::vector<double> possession_peaks;
    std::vector<double> score_peaks;

    std::size_t panel_count() const {
        return possession_peaks.size() * score_peaks.size();
    }
    std::size_t panel_size() const { return across.size() * down.size(); }
};

/// How many steps are taken between neighbouring peaks.
constexpr std::size_t steps_between_peaks = 10;

Surface_Grid surface_grid(const Membership_Functions& terms);

/// One panel's place in the grid: Possession varies slowest.
struct Panel {
    Term possession;
    Term score;
};

Panel panel_at(const Surface_Grid& grid, std::size_t panel);

/// The answers panel by panel, each row by row (down), each row across; NaN
/// where no rule fires.
struct Surfaces {
    Surface_Grid grid;
    std::vector<double> values;

    /// The inputs of the value at `point` of `values`.
    Inputs inputs_at(std::size_t point) const;
};

Surfaces sample_surfaces(const Controller& controller,
                         const Membership_Functions& terms);
