// Telling values from a controller's own triangles, and the fuzzylite
// program run on a data file of points.
#include "reference_points.h"

#include "console/number_text.h"

#include "program_run.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

// Works out input points that probe a controller's triangles and gets the fuzzylite program's
// answers at them. Values taken from each input's terms are combined into points. These go out as
// a data file, one line per point, beside the engine text, and the answers come back in the same
// order. The engine text comes from running rule_writer and then rule_export, and can have its
// clamp and default lines edited afterwards. A program that is missing or fails ends in a
// std::runtime_error.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

/// Within and beyond the tolerance, on both sides of `at`.
void add_around(std::vector<double>& values, double at) {
    // Around 50 this gives 49.999998, 49.9999995, 50, 50.0000005 and 50.000002.
    for (const double offset : {-2e-6, -5e-7, 0.0, 5e-7, 2e-6}) {
        values.push_back(at + offset);
    }
}

// Seventeen significant digits let a double come back from its text unchanged.
std::string number_of(double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

} // namespace

std::vector<double> telling_values(const Controller& controller, Variable input) {
    // The input must have at least one term: front() and back() below need it.
    const std::vector<Triangle>& terms = controller.terms_of(input);
    std::vector<double> values = {-infinity, infinity};
    for (const Triangle& term : terms) {
        add_around(values, term.peak);
        // With a peak at 50 and a right foot at 100 these two lines add 75 and about 66.67.
        values.push_back(term.peak + (term.right_foot - term.peak) / 2);
        values.push_back(term.peak + (term.right_foot - term.peak) / 3);
    }
    // The outer feet, beyond the ends.
    add_around(values, terms.front().left_foot);
    add_around(values, terms.back().right_foot);
    // As far past the right foot as the foot is from the peak: peak 100 and foot 125 give 150.
    values.push_back(terms.back().right_foot * 2 - terms.back().peak);
    // Sorting comes first because std::unique drops only equal neighbours.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    // NaN joins after the sort: it compares false with everything, which breaks the ordering
    // std::sort relies on.
    values.push_back(not_a_number);
    return values;
}

// Gives three points for each telling value of each input, then 3000 mixed ones.
std::vector<Inputs> reference_points(const Controller& controller) {
    std::array<std::vector<double>, premises.size()> values;
    for (std::size_t place = 0; place < premises.size(); ++place) {
        values.at(place) = telling_values(controller, premises.at(place));
    }
    const auto peak = [&](std::size_t place, std::size_t term) {
        const std::vector<Triangle>& terms = controller.terms_of(premises.at(place));
        // Inputs differ in their number of terms, so an index past the end means the last term:
        // index 5 of three terms gives term 2.
        return terms.at(std::min(term, terms.size() - 1)).peak;
    };
    std::vector<Inputs> points;
    for (std::size_t place = 0; place < premises.size(); ++place) {
        for (const double value : values.at(place)) {
            for (std::size_t base = 0; base < 3; ++base) {
                Inputs point{};
                for (std::size_t other = 0; other < premises.size(); ++other) {
                    // At a situation's peaks, or a third of the way past them.
                    const double at = peak(other, base + other);
                    // Base 2 stands between peaks: 50 and 80 give 60. An input already at its last
                    // term has the same peak twice and stays on it.
                    point.at(other) =
                        base < 2 ? at : at + (peak(other, base + other + 1) - at) / 3;
                }
                // Set after the loop, which also filled this place with a peak.
                point.at(place) = value;
                points.push_back(point);
            }
        }
    }
    // The same cases every run.
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp)
    std::mt19937 mix(20261215);
    for (int count = 0; count < 3000; ++count) {
        Inputs point{};
        for (std::size_t place = 0; place < premises.size(); ++place) {
            const std::vector<double>& taken = values.at(place);
            // A plain remainder keeps the mix the same with every standard library; the results of
            // std::uniform_int_distribution are left to each library.
            point.at(place) = taken.at(mix() % taken.size());
        }
        points.push_back(point);
    }
    return points;
}

std::vector<double> fuzzylite_answers(const std::filesystem::path& folder,
                                      const std::string& engine,
                                      const std::vector<Inputs>& points) {
    const std::string fuzzylite = find_on_path("fuzzylite");
    if (fuzzylite.empty()) {
        throw std::runtime_error(
            "fuzzylite is missing: install Debian's package fuzzylite");
    }
    // Both files are written under the names the command below gives relative to the folder.
    write_file(folder / "reference.fll", engine);
    std::string data;
    for (const Inputs& point : points) {
        data.append(point_text(point)).append("\n");
    }
    write_file(folder / "reference.fld", data);
    const Run_Result run =
        run_program({fuzzylite,
                     {"-i", "reference.fll", "-if", "fll", "-o", "answers.fld", "-of",
                      "fld", "-d", "reference.fld", "-decimals", "17"},
                     folder},
                    std::chrono::seconds(300));
    // Text on the error stream counts as failure even when the status is 0.
    if (run.status != 0 || !run.errors.empty()) {
        throw std::runtime_error("fuzzylite failed: " + run.output + run.errors);
    }
    // A missing answers file reads as empty text, which the count below then reports as 0 answers.
    std::istringstream lines(read_file(folder / "answers.fld").value_or(""));
    std::string line;
    std::getline(lines, line); // the header
    std::vector<double> answers;
    while (std::getline(lines, line)) {
        // The answer is the last field: "0 1 2 3 55.5" gives 55.5. strtod also reads "nan" and
        // "inf".
        answers.push_back(
            std::strtod(line.substr(line.rfind(' ') + 1).c_str(), nullptr));
    }
    // Callers match answers to points by index, so one line too few or too many would shift the
    // pairs.
    if (answers.size() != points.size()) {
        throw std::runtime_error("fuzzylite answered " +
                                 std::to_string(answers.size()) + " of " +
                                 std::to_string(points.size()) + " points");
    }
    return answers;
}

// Must name the same ranges as rink_spans, or the programs and the controller would have different
// peaks.
std::vector<std::string> rink_options() {
    return {"--range=Puck_Position=0:200", "--range=Game_Time=0:60",
            "--range=Desired_Position=-100:100"};
}

Peak_Spans rink_spans() {
    Peak_Spans spans;
    spans.at(static_cast<std::size_t>(Variable::Puck_Position)) = Peak_Span{0, 200};
    spans.at(static_cast<std::size_t>(Variable::Game_Time)) = Peak_Span{0, 60};
    spans.at(static_cast<std::size_t>(Variable::Desired_Position)) =
        Peak_Span{-100, 100};
    return spans;
}

std::vector<std::string> Fuzzylite_Case::evaluation_options() const {
    std::vector<std::string> options = shared_options;
    if (clamp) {
        options.emplace_back("--clamp");
    }
    // Asks whether a default is given, not what it is, so a default of 0 is passed on too.
    if (default_value) {
        options.insert(options.end(), {"--default", number_text(*default_value)});
    }
    return options;
}

Controller Fuzzylite_Case::controller() const {
    // Only the terms are filled in, from the spans; the passes play no part here.
    Controller controller;
    controller.terms = membership_functions(spans);
    return controller;
}

// GoogleTest finds this by argument-dependent lookup and prints a case by its name.
void PrintTo(const Fuzzylite_Case& fuzzylite_case, std::ostream* out) {
    *out << fuzzylite_case.name;
}

std::string exported_engine(const std::filesystem::path& folder,
                            const std::vector<Pass>& passes,
                            const std::vector<std::string>& options) {
    const Run_Result written =
        run_program({built_program("rule_writer"), {}, folder, session_for(passes)});
    std::vector<std::string> arguments = options;
    arguments.emplace_back("rules.txt");
    const Run_Result exported =
        run_program({built_program("rule_export"), arguments, folder});
    // Checked after both runs, so that the message holds what either program said.
    if (written.status != 0 || exported.status != 0) {
        throw std::runtime_error("cannot export the rule base: " + written.errors +
                                 exported.errors);
    }
    return exported.output;
}

std::string with_clamp_and_default(const std::string& engine, bool clamp,
                                   const std::optional<double>& default_value) {
    std::istringstream lines(engine);
    std::string line;
    std::string text;
    bool input = false;
    while (std::getline(lines, line)) {
        // An "InputVariable:" line opens a block, lines indented by two spaces keep it open and
        // any other line closes it, so an output's lock-range stays as it is.
        input =
            line.rfind("InputVariable:", 0) == 0 || (input && line.rfind("  ", 0) == 0);
        if (input && clamp && line == "  lock-range: false") {
            line = "  lock-range: true";
        }
        if (default_value && line == "  default: nan") {
            line = "  default: " + number_text(*default_value);
        }
        text.append(line).append("\n");
    }
    return text;
}

std::string point_text(const Inputs& point) {
    std::string text;
    for (const double value : point) {
        // The empty text marks the first value, which gets no space before it. The data file uses
        // this text too, so its form must stay readable to fuzzylite.
        text.append(text.empty() ? "" : " ").append(number_of(value));
    }
    return text;
}
