// rule_eval held to Debian's fuzzylite: its answers point by point, and the
// figures of --score.
#include "console/number_text.h"
#include "engine/controller.h"
#include "program_run.h"
#include "reference_points.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>

// rule_eval's answers held to Debian's `fuzzylite` program: the built
// rule_writer writes a rule base, the built rule_export its FLL, and both
// rule_eval and fuzzylite evaluate the telling points of the controller
// (peaks, midpoints, within 1e-6 of a peak or a foot, the ends, beyond them,
// infinities and NaN). The answers must agree within 1e-9 and be NaN
// together. The test command installs fuzzylite.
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

    const Controller controller = the_case.controller();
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

// rule_eval --score's figures held to figures worked out here from the
// answers of Debian's `fuzzylite` program on the FLL that the built
// rule_export writes: the rows, those where no rule fires and their places,
// RMSE, MAE, the largest error and its place, and the agreement by term. One
// fuzzylite run a case; the test command installs fuzzylite.
namespace {

/// The term whose peak lies nearest `value`, worked out from the peaks
/// alone: the lower of two unless the higher is nearer by more than
/// fuzzylite's tolerance of a step.
std::size_t nearest_peak(const std::vector<Triangle>& terms, double value) {
    std::size_t nearest = 0;
    const double step = terms.at(1).peak - terms.at(0).peak;
    for (std::size_t term = 1; term < terms.size(); ++term) {
        if (std::fabs(value - terms[term].peak) <
            std::fabs(value - terms[nearest].peak) - 1e-6 * step) {
            nearest = term;
        }
    }
    return nearest;
}

/// What the report should say, from fuzzylite's answers.
struct Expected_Score {
    std::size_t rows = 0;
    std::size_t answered = 0;
    std::size_t unfired = 0;
    std::vector<std::size_t> first_unfired_lines;
    double squared_errors = 0.0;
    double errors = 0.0;
    double largest_error = -1.0;
    std::size_t largest_error_line = 0;
    std::size_t agreeing = 0;
    std::array<std::array<std::size_t, 7>, 7> agreement{};
};

/// The report's labelled figures, by label, and its table's rows, by term.
struct Read_Report {
    std::map<std::string, std::string> figures;
    std::string unfired_places;
    std::map<std::string, std::vector<std::size_t>> table;
};

Read_Report read_report(const std::string& report) {
    Read_Report read;
    std::istringstream lines(report);
    std::string line;
    bool in_table = false;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            in_table = true;
            continue;
        }
        if (in_table) {
            std::istringstream words(line);
            std::string term;
            words >> term;
            std::vector<std::size_t>& counts = read.table[term];
            for (std::size_t count = 0; words >> count;) {
                counts.push_back(count);
            }
        } else if (line.rfind("  ", 0) == 0) {
            read.unfired_places = line.substr(2);
        } else {
            const std::size_t colon = line.find(':');
            read.figures[line.substr(0, colon)] =
                line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return read;
}

class Scores : public testing::TestWithParam<Fuzzylite_Case> {};

TEST_P(Scores, are_those_of_fuzzylites_answers) {
    const Fuzzylite_Case& the_case = GetParam();
    const Scratch_Folder folder;
    const std::string engine =
        exported_engine(folder.path(), the_case.passes, the_case.shared_options);

    const Controller controller = the_case.controller();
    const std::vector<Triangle>& positions = controller.terms_of(conclusion);
    const std::vector<Inputs> points = reference_points(controller);
    // Positions taken over the whole range and a little beyond it.
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp): the same play every run
    std::mt19937 random(1618033);
    std::uniform_real_distribution<double> spread(-0.1, 1.1);
    const double low = positions.front().peak;
    const double high = positions.back().peak;
    std::vector<double> taken;
    std::string play =
        "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position\n";
    for (const Inputs& point : points) {
        taken.push_back(low + (high - low) * spread(random));
        for (const double input : point) {
            play.append(number_text(input)).append(",");
        }
        play.append(number_text(taken.back())).append("\n");
    }
    write_file(folder.path() / "play.csv", play);
    std::vector<std::string> arguments = the_case.evaluation_options();
    arguments.insert(arguments.end(), {"--score", "--points", "play.csv", "rules.txt"});
    const Run_Result scored =
        run_program({built_program("rule_eval"), arguments, folder.path()});
    ASSERT_EQ(scored.status, 0) << scored.errors;
    ASSERT_EQ(scored.errors, "");

    const std::vector<double> theirs = fuzzylite_answers(
        folder.path(),
        with_clamp_and_default(engine, the_case.clamp, the_case.default_value), points);
    Expected_Score expected;
    for (std::size_t at = 0; at < points.size(); ++at) {
        const std::size_t line = at + 2;
        ++expected.rows;
        // Each default lies outside Desired_Position's range, where no
        // centroid falls.
        if (std::isnan(theirs[at]) || theirs[at] == the_case.default_value) {
            if (++expected.unfired <= 5) {
                expected.first_unfired_lines.push_back(line);
            }
        }
        if (std::isnan(theirs[at])) {
            continue;
        }
        ++expected.answered;
        const double error = std::fabs(theirs[at] - taken[at]);
        expected.squared_errors += error * error;
        expected.errors += error;
        if (error > expected.largest_error + 1e-9) {
            expected.largest_error = error;
            expected.largest_error_line = line;
        }
        const std::size_t by_position = nearest_peak(positions, taken[at]);
        const std::size_t by_answer = nearest_peak(positions, theirs[at]);
        ++expected.agreement.at(by_position).at(by_answer);
        expected.agreeing += by_position == by_answer ? 1 : 0;
    }

    const Read_Report report = read_report(scored.output);
    const auto figure = [&](const std::string& label) {
        return number_from_text(report.figures.at(label)).value_or(-1.0);
    };
    const auto answered = static_cast<double>(expected.answered);
    EXPECT_EQ(report.figures.at("Rows"), std::to_string(expected.rows));
    EXPECT_EQ(report.figures.at("Answered"), std::to_string(expected.answered));
    EXPECT_EQ(report.figures.at("No rule fires"), std::to_string(expected.unfired));
    std::string places;
    for (const std::size_t line : expected.first_unfired_lines) {
        places += (places.empty() ? "play.csv:" : ", play.csv:") + std::to_string(line);
    }
    EXPECT_EQ(report.unfired_places.substr(0, places.size()), places);
    EXPECT_NEAR(figure("RMSE"), std::sqrt(expected.squared_errors / answered), 1e-9);
    EXPECT_NEAR(figure("MAE"), expected.errors / answered, 1e-9);
    const std::string largest = report.figures.at("Largest error");
    EXPECT_NEAR(number_from_text(largest.substr(0, largest.find(' '))).value_or(-1.0),
                expected.largest_error, 1e-9);
    EXPECT_EQ(largest.substr(largest.find(" at ")),
              " at play.csv:" + std::to_string(expected.largest_error_line));
    EXPECT_EQ(report.figures.at("Terms agree"), std::to_string(expected.agreeing) +
                                                    " of " +
                                                    std::to_string(expected.answered));
    for (const Term term : Terms_Of(conclusion)) {
        const std::string name(term_text(conclusion, term));
        EXPECT_EQ(report.table.at(name),
                  std::vector<std::size_t>(expected.agreement.at(term).begin(),
                                           expected.agreement.at(term).end()))
            << name;
    }
    // Rows answered and rows not, and answers that miss the position taken.
    EXPECT_GT(expected.answered, 100U);
    EXPECT_GT(expected.unfired, 100U);
    EXPECT_GT(expected.answered - expected.agreeing, 100U);
}

std::vector<std::string> keeping_the_last_on_the_rink() {
    std::vector<std::string> options = rink_options();
    options.insert(options.begin(), "--keep=last");
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, Scores,
    testing::Values(
        Fuzzylite_Case{
            "partial_base_as_read", partial_base(), {}, {}, false, std::nullopt},
        Fuzzylite_Case{
            "partial_base_clamped_with_a_default", partial_base(), {}, {}, true, -1.5},
        Fuzzylite_Case{"whole_base_keeping_the_last_on_the_rink_with_a_default",
                       whole_base(), keeping_the_last_on_the_rink(), rink_spans(),
                       false, 1000.0}),
    [](const testing::TestParamInfo<Fuzzylite_Case>& info) { return info.param.name; });

} // namespace
