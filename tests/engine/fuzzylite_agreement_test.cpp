// The controller held to fuzzylite at every point of its control surfaces,
// over the default axes and over others, with inputs held: the built
// rule_writer writes a rule base, the view's CSV gives our answers, and
// Debian's `fuzzylite` program evaluates rule_export's FLL of the same files
// and options at the same points. The answers must agree within 1e-9,
// and be NaN at the same points. The test command installs fuzzylite.
#include "engine/controller.h"
#include "export/command_line.h"
#include "export/engine_formats.h"
#include "export/rule_export.h"
#include "rules/situation.h"

#include "in_process_run.h"
#include "program_run.h"
#include "reference_points.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

struct Agreement_Case {
    const char* name;
    std::vector<Pass> passes;
    /// Given to rule_export and rule_view alike.
    std::vector<std::string> options;
    /// Given to rule_view alone: the axes and holds of its surfaces.
    std::vector<std::string> view_options = {};
    /// How many points the surfaces sample.
    std::size_t points = 17019;
};

const std::vector<std::string> rink_and_game = {
    "--range=Puck_Position=0:200", "--range=Possession=-1:1",
    "--range=Game_Score=0.5:0.75", "--range=Game_Time=0:60",
    "--range=Desired_Position=-100:100"};

/// Peaks as close as may be, so that the sample points between them lie
/// within fuzzylite's tolerance of a peak and its comparisons decide.
const std::vector<std::string> peaks_within_tolerance = {
    "--range=Game_Time=0:0.0000033", "--range=Puck_Position=0:0.0000072"};

/// A sample point: its four inputs and the answer, as numbers.
using Row = std::array<double, 5>;

/// The rows of a text whose fields `separator` parts, after its header.
std::vector<Row> rows_of(const std::string& text, char separator) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::vector<Row> rows;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Row row{};
        for (double& value : row) {
            std::string field;
            std::getline(fields, field, separator);
            value = std::strtod(field.c_str(), nullptr);
        }
        rows.push_back(row);
    }
    return rows;
}

/// fuzzylite's data file: each point's inputs, as the CSV writes them.
std::string points_of(const std::string& csv) {
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    std::string points;
    while (std::getline(lines, line)) {
        std::string inputs = line.substr(0, line.rfind(','));
        std::replace(inputs.begin(), inputs.end(), ',', ' ');
        points.append(inputs).append("\n");
    }
    return points;
}

std::string row_text(const Row& row) {
    std::ostringstream text;
    text.precision(17);
    text << row[0] << ' ' << row[1] << ' ' << row[2] << ' ' << row[3];
    return text.str();
}

void PrintTo(const Agreement_Case& agreement_case, std::ostream* out) {
    *out << agreement_case.name;
}

class Agreement : public testing::TestWithParam<Agreement_Case> {};

TEST_P(Agreement, gives_fuzzylites_answer_at_every_sample_point) {
    const Agreement_Case& the_case = GetParam();
    const std::string fuzzylite = find_on_path("fuzzylite");
    ASSERT_NE(fuzzylite, "")
        << "fuzzylite is missing: install Debian's package fuzzylite";
    const Scratch_Folder folder;
    ASSERT_EQ(run_program({built_program("rule_writer"),
                           {},
                           folder.path(),
                           session_for(the_case.passes)})
                  .status,
              0);
    std::vector<std::string> arguments = the_case.options;
    arguments.insert(arguments.end(), {"-o", "engine.fll", "rules.txt"});
    ASSERT_EQ(
        run_program({built_program("rule_export"), arguments, folder.path()}).status,
        0);
    // The two programs take the same options alike.
    std::vector<std::string> view_arguments = the_case.options;
    view_arguments.insert(view_arguments.end(), the_case.view_options.begin(),
                          the_case.view_options.end());
    view_arguments.insert(view_arguments.end(), {"--csv", "rules.txt"});
    const Run_Result view =
        run_program({built_program("rule_view"), view_arguments, folder.path()});
    ASSERT_EQ(view.status, 0) << view.errors;
    write_file(folder.path() / "points.fld", points_of(view.output));

    const Run_Result read =
        run_program({fuzzylite,
                     {"-i", "engine.fll", "-if", "fll", "-o", "answers.fld", "-of",
                      "fld", "-d", "points.fld", "-decimals", "17"},
                     folder.path()},
                    std::chrono::seconds(120));

    ASSERT_EQ(read.status, 0);
    ASSERT_EQ(read.output + read.errors, "");
    const std::vector<Row> ours = rows_of(view.output, ',');
    const std::vector<Row> theirs =
        rows_of(read_file(folder.path() / "answers.fld").value_or(""), ' ');
    ASSERT_EQ(ours.size(), the_case.points);
    // Points where no rule fires agree trivially; most must answer.
    EXPECT_GT(std::count_if(ours.begin(), ours.end(),
                            [](const Row& row) { return !std::isnan(row[4]); }),
              static_cast<std::ptrdiff_t>(ours.size() / 10));
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t point = 0; point < ours.size(); ++point) {
        for (std::size_t input = 0; input < 4; ++input) {
            ASSERT_NEAR(ours[point][input], theirs[point][input], 1e-9)
                << "the points' order differs at line " << point + 2;
        }
        const double our = ours[point][4];
        const double their = theirs[point][4];
        if (std::isnan(their)) {
            EXPECT_TRUE(std::isnan(our)) << row_text(ours[point]) << " gives " << our;
        } else {
            EXPECT_NEAR(our, their, 1e-9) << row_text(ours[point]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bases, Agreement,
    testing::Values(Agreement_Case{"full_base_with_a_conflict", whole_base(), {}},
                    Agreement_Case{"partial_base_on_the_rink", partial_base(),
                                   rink_and_game},
                    Agreement_Case{"full_base_with_peaks_within_the_tolerance",
                                   whole_base(), peaks_within_tolerance},
                    Agreement_Case{"full_base_keeping_the_last_conclusion",
                                   whole_base(),
                                   {"--keep=last"}},
                    // Possession and Game_Score stepped, 7 x 4 panels of 21 x 21.
                    Agreement_Case{"full_base_over_possession_and_score",
                                   whole_base(),
                                   {},
                                   {"--across", "Possession", "--down", "Game_Score"},
                                   12348},
                    // Held between peaks and at a term's peak on the rink: one
                    // panel of 31 x 61.
                    Agreement_Case{"partial_base_held_between_peaks",
                                   partial_base(),
                                   rink_and_game,
                                   {"--across=Game_Time", "--down=Puck_Position",
                                    "--hold=Possession=-0.3", "--hold=Game_Score=TIE"},
                                   1891},
                    Agreement_Case{"full_base_held_at_a_term_down_possession",
                                   whole_base(),
                                   {"--keep=first"},
                                   {"--down", "Possession", "--hold", "Game_Score=AHE"},
                                   5124}),
    [](const testing::TestParamInfo<Agreement_Case>& info) { return info.param.name; });

} // namespace

namespace {

struct Controller_Case {
    const char* name;
    Controller_Options options;
};

void PrintTo(const Controller_Case& controller_case, std::ostream* out) {
    *out << controller_case.name;
}

class Reference : public testing::TestWithParam<Controller_Case> {};

Rule_Base whole_rule_base() {
    return rule_base_of(whole_base());
}

TEST_P(Reference, the_evaluator_gives_fuzzylites_answer_at_every_telling_point) {
    const Controller controller = controller_of(whole_rule_base(), GetParam().options);
    const Evaluator evaluator(controller);
    const std::vector<Inputs> points = reference_points(controller);
    const Scratch_Folder folder;
    const std::vector<double> theirs = fuzzylite_answers(
        folder.path(), format_named(engine_formats, "fll")->write.text({controller}),
        points);
    ASSERT_GT(std::count_if(theirs.begin(), theirs.end(),
                            [](double answer) { return !std::isnan(answer); }),
              1000);
    for (std::size_t at = 0; at < points.size(); ++at) {
        const double ours = evaluator.evaluate(points[at]);
        if (std::isnan(theirs[at])) {
            EXPECT_TRUE(std::isnan(ours))
                << point_text(points[at]) << " gives " << ours;
        } else {
            EXPECT_NEAR(ours, theirs[at], 1e-9) << point_text(points[at]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, Reference,
    testing::Values(Controller_Case{"as_read", {}},
                    Controller_Case{"clamped", {{}, std::nullopt, true, std::nullopt}},
                    Controller_Case{"with_a_default", {{}, Keep::first, false, -1.5}},
                    Controller_Case{"clamped_on_the_rink_with_a_default",
                                    {rink_spans(), Keep::last, true, 1000}}),
    [](const testing::TestParamInfo<Controller_Case>& info) {
        return info.param.name;
    });

} // namespace

namespace {

// The options as rule_export reads them, its FLL loaded by fuzzylite, and the
// evaluator of the controller those options make.
TEST(Exported_Options, clamp_and_default_make_fuzzylite_answer_as_the_evaluator) {
    const std::vector<std::string> rows[] = {
        {"--clamp"},
        {"--default=-1.5", "--keep=first"},
        {"--clamp", "--default", "1000", "--range=Puck_Position=0:200",
         "--range=Game_Time=0:60", "--range=Desired_Position=-100:100"},
    };
    for (const std::vector<std::string>& options : rows) {
        SCOPED_TRACE(testing::PrintToString(options));
        const Scratch_Folder folder;
        std::vector<std::string> arguments = options;
        arguments.emplace_back("rules.txt");
        const In_Process_Run run =
            run_in_process(rule_export, folder.path(), arguments,
                           {{"rules.txt", rule_file_of(whole_base())}});
        ASSERT_EQ(run.status, 0) << run.errors;
        const Controller controller =
            controller_of(whole_rule_base(), read_export_command(arguments).controller);
        const Evaluator evaluator(controller);
        const std::vector<Inputs> points = reference_points(controller);

        const std::vector<double> theirs =
            fuzzylite_answers(folder.path(), run.output, points);

        for (std::size_t at = 0; at < points.size(); ++at) {
            const double ours = evaluator.evaluate(points[at]);
            if (std::isnan(theirs[at])) {
                EXPECT_TRUE(std::isnan(ours))
                    << point_text(points[at]) << " gives " << ours;
            } else {
                EXPECT_NEAR(ours, theirs[at], 1e-9) << point_text(points[at]);
            }
        }
        // Beyond the ranges, with no rule firing, the options decide.
        const double far_off = evaluator.evaluate({-1e9, 1e9, -1e9, 1e9});
        EXPECT_EQ(std::isnan(far_off),
                  !controller.clamp && std::isnan(controller.default_value));
    }
}

} // namespace
