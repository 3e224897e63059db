// The points where faults in an evaluation hide, for any controller: peaks,
// midpoints, within fuzzylite's tolerance of a peak or a foot, the ends,
// beyond the ends, infinities and NaN; and fuzzylite's own answers at them.
#pragma once

#include "engine/controller.h"
#include "engine/evaluation.h"

#include "writer_sessions.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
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

/// The rink in feet, the game in minutes and the position from -100 to
/// 100: ranges whose peaks are not whole numbers, as --range options and as
/// the spans they set.
std::vector<std::string> rink_options();
Peak_Spans rink_spans();

/// A controller the fuzzylite tests hold rule_eval to: a rule base of
/// rule_writer's passes and the options rule_export and rule_eval take.
struct Fuzzylite_Case {
    const char* name;
    std::vector<Pass> passes;
    /// Given to rule_export and rule_eval alike.
    std::vector<std::string> shared_options;
    Peak_Spans spans;
    bool clamp;
    std::optional<double> default_value;

    /// rule_eval's options: the shared ones, --clamp and --default.
    std::vector<std::string> evaluation_options() const;
    /// The controller of its spans, whose terms are those of its engine.
    Controller controller() const;
};

void PrintTo(const Fuzzylite_Case& fuzzylite_case, std::ostream* out);

/// Has the built rule_writer write `passes` into `folder`'s rules.txt and
/// the built rule_export export it with `options`; its FLL. Throws
/// std::runtime_error, saying why, when either fails.
std::string exported_engine(const std::filesystem::path& folder,
                            const std::vector<Pass>& passes,
                            const std::vector<std::string>& options);

/// The FLL text `engine` with lock-range on every input where `clamp`, and
/// the output's default where one is given: as rule_export writes them, set
/// here in the text of an engine written without them.
std::string with_clamp_and_default(const std::string& engine, bool clamp,
                                   const std::optional<double>& default_value);

/// The text of a point for a failure message: its four inputs in full.
std::string point_text(const Inputs& point);
