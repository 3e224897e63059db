// Where the controller is sampled to draw its control surfaces: two inputs
// stepped over their whole ranges, the other two at their peaks (or held at
// one value), and the controller's answer at every point.
#pragma once

#include "engine/evaluation.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

/// How many steps are taken between neighbouring peaks.
constexpr std::size_t steps_between_peaks = 10;

/// Which two premises the surfaces run over; a value for any other premise
/// holds it there, where it would otherwise take each of its peaks.
struct Surface_Axes {
    Variable across = Variable::Puck_Position;
    Variable down = Variable::Game_Time;
    /// By premise place.
    std::array<std::optional<double>, premises.size()> held{};
};

/// The values each premise takes and the order they vary in: the points are
/// every combination, the first premise of `order` varying slowest.
struct Surface_Grid {
    /// By premise place: an axis's steps, another premise's peaks or held
    /// value.
    std::array<std::vector<double>, premises.size()> values;
    /// Premise places from the slowest varying to the fastest: the two that
    /// make the panels, then down, then across.
    std::array<std::size_t, premises.size()> order;

    const std::vector<double>& across() const { return values.at(order[3]); }
    const std::vector<double>& down() const { return values.at(order[2]); }
    std::size_t panel_count() const {
        return values.at(order[0]).size() * values.at(order[1]).size();
    }
    std::size_t panel_size() const { return across().size() * down().size(); }
    std::size_t size() const { return panel_count() * panel_size(); }
    /// The inputs at `point`, counted in the order above.
    Inputs inputs_at(std::size_t point) const;
};

/// The values an axis steps through: its whole range, every peak exactly,
/// steps_between_peaks steps between neighbours.
std::vector<double> steps_through(const std::vector<Triangle>& terms);

Surface_Grid surface_grid(const Membership_Functions& terms, const Surface_Axes& axes);

/// The grid and the answer at each of its points; NaN (or the default) where
/// no rule fires.
struct Surfaces {
    Surface_Grid grid;
    std::vector<double> values;
};

Surfaces sample_surfaces(const Controller& controller, const Surface_Axes& axes = {});
