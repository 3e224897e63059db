// One evaluation of the C header's function against one of fuzzylite's
// library on the FLL of the same controller, in one process, over the same
// points; each the best of several rounds.
#include "controller.h"

#include <fl/Headers.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// Points spread over the inputs' ranges, as a game would give them.
std::vector<std::array<double, 4>> points(std::size_t count) {
    std::mt19937 mix(20261215);
    const double highest[] = {6, 2, 2, 3};
    std::vector<std::array<double, 4>> all(count);
    for (auto& point : all) {
        for (std::size_t input = 0; input < 4; ++input) {
            point[input] =
                std::uniform_real_distribution<double>(0, highest[input])(mix);
        }
    }
    return all;
}

template <typename Evaluate>
double best_nanoseconds(const std::vector<std::array<double, 4>>& all,
                        Evaluate evaluate, double& sum) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const Clock::time_point start = Clock::now();
        for (const auto& point : all) {
            sum += evaluate(point);
        }
        const std::chrono::duration<double, std::nano> taken = Clock::now() - start;
        best = std::min(best, taken.count() / static_cast<double>(all.size()));
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: c_header_speed ENGINE.fll POINTS\n");
        return 2;
    }
    const std::unique_ptr<fl::Engine> engine(fl::FllImporter().fromFile(argv[1]));
    const std::vector<std::array<double, 4>> all = points(std::stoul(argv[2]));
    double header_sum = 0;
    double fuzzylite_sum = 0;
    const double header = best_nanoseconds(
        all, [](const auto& p) { return desired_position(p[0], p[1], p[2], p[3]); },
        header_sum);
    const double fuzzylite = best_nanoseconds(
        all,
        [&](const auto& p) {
            for (std::size_t input = 0; input < 4; ++input) {
                engine->getInputVariable(input)->setValue(p[input]);
            }
            engine->process();
            return engine->getOutputVariable(0)->getValue();
        },
        fuzzylite_sum);
    std::printf("points:                %zu\n", all.size());
    std::printf("C header:              %.1f ns an evaluation\n", header);
    std::printf("fuzzylite's library:   %.1f ns an evaluation\n", fuzzylite);
    std::printf("fuzzylite / header:    %.0f times\n", fuzzylite / header);
    // The same answers, summed: the work was done and agrees.
    std::printf("sums (same points):    %.9g %.9g\n", header_sum, fuzzylite_sum);
    return 0;
}
