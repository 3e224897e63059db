// rule_eval's answers held to Debian's `fuzzylite` program: the built
// rule_writer writes a rule base, the built rule_export its FLL, and both
// rule_eval and fuzzylite evaluate the telling points of the controller
// (peaks, midpoints, within 1e-6 of a peak or a foot, the ends, beyond them,
// infinities and NaN). The answers must agree within 1e-9 and be NaN
// together. The test command installs fuzzylite.
#include "console/number_text.h"
#include "engine/controller.h"

#include "program_run.h"
#include "reference_points.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

std::string csv_of(const std::vector<Inputs>& points) {
    std::string text;
    for (const Inputs& point : points) {
        for (std::size_t place = 0; place < point.size(); ++place) {
            text.append(place > 0 ? "," : "").append(number_text(point.at(place)));
        }
        text.append("\n");
    }
    return text;
}

/// The last field of each line after the header, as a number.
std::vector<double> answers_in(const std::string& csv) {
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    std::vector<double> answers;
    while (std::getline(lines, line)) {
        answers.push_back(number_from_text(line.substr(line.rfind(',') + 1)).value());
    }
    return answers;
}

class Answers : public testing::TestWithParam<Fuzzylite_Case> {};

TEST_P(Answers, are_fuzzylites_at_every_telling_point) {
    const Fuzzylite_Case& the_case = GetParam();
    const Scratch_Folder folder;
    const std::string engine =
        exported_engine(folder.path(), the_case.passes, the_case.shared_options);

    Controller controller;
    controller.terms = membership_functions(the_case.spans);
    const std::vector<Inputs> points = reference_points(controller);
    write_file(folder.path() / "points.csv", csv_of(points));
    std::vector<std::string> arguments = the_case.evaluation_options();
    arguments.insert(arguments.end(), {"--points", "points.csv", "rules.txt"});
    const Run_Result evaluated =
        run_program({built_program("rule_eval"), arguments, folder.path()});
    ASSERT_EQ(evaluated.status, 0) << evaluated.errors;
    ASSERT_EQ(evaluated.errors, "");

    const std::vector<double> ours = answers_in(evaluated.output);
    const std::vector<double> theirs = fuzzylite_answers(
        folder.path(),
        with_clamp_and_default(engine, the_case.clamp, the_case.default_value), points);
    ASSERT_EQ(ours.size(), points.size());
    std::size_t unfired = 0;
    for (std::size_t at = 0; at < points.size(); ++at) {
        SCOPED_TRACE(point_text(points[at]));
        if (std::isnan(theirs[at])) {
            EXPECT_TRUE(std::isnan(ours[at])) << ours[at];
        } else {
            EXPECT_NEAR(ours[at], theirs[at], 1e-9);
        }
        // Each default lies outside Desired_Position's range, where no
        // centroid falls.
        unfired +=
            std::isnan(theirs[at]) || theirs[at] == the_case.default_value ? 1 : 0;
    }
    // Points where some rule fires, and points where none does.
    EXPECT_GT(points.size() - unfired, 100U);
    EXPECT_GT(unfired, 100U);
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, Answers,
    testing::Values(
        Fuzzylite_Case{"whole_base_as_read", whole_base(), {}, {}, false, std::nullopt},
        Fuzzylite_Case{
            "partial_base_clamped", partial_base(), {}, {}, true, std::nullopt},
        Fuzzylite_Case{
            "partial_base_with_a_default", partial_base(), {}, {}, false, -1.5},
        Fuzzylite_Case{"partial_base_on_the_rink", partial_base(), rink_options(),
                       rink_spans(), false, std::nullopt},
        Fuzzylite_Case{"whole_base_keeping_the_last",
                       whole_base(),
                       {"--keep=last"},
                       {},
                       false,
                       std::nullopt},
        Fuzzylite_Case{"partial_base_clamped_on_the_rink_with_a_default",
                       partial_base(), rink_options(), rink_spans(), true, 1000.0}),
    [](const testing::TestParamInfo<Fuzzylite_Case>& info) { return info.param.name; });

} // namespace
