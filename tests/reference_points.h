// The points where faults in an evaluation hide, for any controller: peaks,
// midpoints, within fuzzylite's tolerance of a peak or a foot, the ends,
// beyond the ends, infinities and NaN; and fuzzylite's own answers at them.
#pragma once

#include "engine/controller.h"
#include "engine/evaluation.h"

#include <filesystem>
#include <string>
#include <vector>

/// The values worth trying for one input of `controller`, in increasing
/// order, NaN last.
std::vector<double> telling_values(const Controller& controller, Variable input);

/// Points made of telling values: each input run through all of its own while
/// the others stand at a situation's peaks or between peaks, and then a fixed
/// pseudo-random mix of all of them.
std::vector<Inputs> reference_points(const Controller& controller);

/// What Debian's `fuzzylite` program answers at `points` for the FLL text
/// `engine`, worked out in `folder`; NaN where it answers nan. Throws
/// std::runtime_error, saying why, when the program is missing or fails.
std::vector<double> fuzzylite_answers(const std::filesystem::path& folder,
                                      const std::string& engine,
                                      const std::vector<Inputs>& points);

/// The text of a point for a failure message: its four inputs in full.
std::string point_text(const Inputs& point);
