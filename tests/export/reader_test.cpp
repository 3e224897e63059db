// Every export loaded by a real reader: Debian's `fuzzylite` program imports
// the FLL, FCL and FIS that rule_export wrote from rule bases that the built
// rule_writer wrote, and evaluates the engine at every situation's term
// peaks. A covered situation must answer nearest its rule's conclusion, a
// conflicting one between its conclusions, and one that no rule covers not
// at all. The test command installs fuzzylite beforehand.
#include "program_run.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

// A term's place in these lists is its index in a Situation. The texts serve only failure
// messages; the lengths 7 and 3 are repeated as plain numbers in all_situations and data_file and
// must stay in step.
const std::vector<std::string> puck_terms = {"DDEF", "SDEF", "DNEU", "NEU",
                                             "ONEU", "SOFF", "DOFF"};
const std::vector<std::string> possession_terms = {"OWN", "NEU", "OPP"};
// A pass names no score or time, so conclusions_of spreads each pass over all 3 * 4 = 12 pairs of
// them.
constexpr int scores = 3;
constexpr int times = 4;

/// Where each variable's peaks go; empty for the default peaks.
using Ranges = std::map<std::string, std::pair<double, double>>;

// Empty passes stand for an empty rule file, and empty ranges for a run without --range. The name
// is a bare pointer, so its text must outlive the case.
struct Reader_Case {
    const char* name;
    const char* format;
    std::vector<Pass> passes;
    Ranges ranges;
};

// Four of these ranges place the inputs, and Desired_Position places the expected answers.
// Game_Score's three peaks, for example, become 0.5, 0.625 and 0.75.
const Ranges rink_and_game = {{"Puck_Position", {0, 200}},
                              {"Possession", {-1, 1}},
                              {"Game_Score", {0.5, 0.75}},
                              {"Game_Time", {0, 60}},
                              {"Desired_Position", {-100, 100}}};

/// Peaks spread as rule_export spreads them: by whole steps from LOW, and
/// the last one at HIGH.
double peak(const Ranges& ranges, const std::string& variable, int terms, int index) {
    const auto range = ranges.find(variable);
    if (range == ranges.end()) {
        // Without a range a term's peak is its own index: 0, 1, 2 and so on.
        return index;
    }
    const auto [low, high] = range->second;
    // The last peak is HIGH itself, since LOW plus the summed steps could miss it by a rounding.
    // Game_Time from 0 to 60 with four terms has a step of 20, so its peaks are 0, 20, 40 and 60.
    return index + 1 == terms ? high : low + index * ((high - low) / (terms - 1));
}

/// A situation by its terms' places from 0, in rule order.
using Situation = std::array<int, 4>;

// Gives all 7 * 3 * 3 * 4 = 252 situations, time changing fastest. The data file and the check of
// the answers both walk this order, and only the position ties an answer to its situation: {1, 0,
// 2, 3} is at ((1 * 3 + 0) * 3 + 2) * 4 + 3 = 47.
std::vector<Situation> all_situations() {
    std::vector<Situation> situations;
    for (int puck = 0; puck < 7; ++puck) {
        for (int possession = 0; possession < 3; ++possession) {
            for (int score = 0; score < scores; ++score) {
                for (int time = 0; time < times; ++time) {
                    situations.push_back({puck, possession, score, time});
                }
            }
        }
    }
    return situations;
}

/// fuzzylite's data file: each situation's four peaks on a line.
std::string data_file(const Ranges& ranges) {
    std::ostringstream data;
    data.imbue(std::locale::classic());
    // Seventeen significant digits bring a double back unchanged, so a peak such as 200 / 6 is not
    // shifted by being written as text.
    data << std::setprecision(17);
    for (const Situation& situation : all_situations()) {
        data << peak(ranges, "Puck_Position", 7, situation[0]) << ' '
             << peak(ranges, "Possession", 3, situation[1]) << ' '
             << peak(ranges, "Game_Score", scores, situation[2]) << ' '
             << peak(ranges, "Game_Time", times, situation[3]) << '\n';
    }
    return data.str();
}

/// The conclusions the passes give each situation.
std::map<Situation, std::set<int>> conclusions_of(const std::vector<Pass>& passes) {
    // A situation that no pass covers gets no key, which is how the test knows it must have no
    // answer. The set drops a conclusion given twice, so repeating a rule makes no conflict, and
    // it keeps the lowest conclusion first and the highest last.
    std::map<Situation, std::set<int>> conclusions;
    for (const Pass& pass : passes) {
        for (int score = 0; score < scores; ++score) {
            for (int time = 0; time < times; ++time) {
                // Passes count terms from 1 and situations from 0. Puck 2, possession 1 and
                // desired 3 put conclusion 2 under {1, 0, score, time}.
                conclusions[{pass.puck - 1, pass.possession - 1, score, time}].insert(
                    pass.desired - 1);
            }
        }
    }
    return conclusions;
}

std::vector<std::string> range_arguments(const Ranges& ranges) {
    std::vector<std::string> arguments;
    for (const auto& [variable, range] : ranges) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        // The stream keeps its default six significant digits, while peak computes with the full
        // double. A range that needs more digits would make the two disagree.
        text << "--range=" << variable << "=" << range.first << ":" << range.second;
        arguments.push_back(text.str());
    }
    return arguments;
}

/// The answers, in the order of the situations, from fuzzylite's output.
std::vector<double> answers_in(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    // The header is taken off before the answers are read, and checking it proves that the output
    // is the last column. An empty text fails here and yields no answers, which the size check in
    // the test then stops.
    std::getline(lines, line);
    EXPECT_EQ(line, "Puck_Position Possession Game_Score Game_Time Desired_Position");
    std::vector<double> answers;
    while (std::getline(lines, line)) {
        const std::size_t last = line.rfind(' ');
        // strtod also reads "nan", so a situation without an answer arrives as NaN.
        answers.push_back(std::strtod(line.c_str() + last + 1, nullptr));
    }
    return answers;
}

std::string situation_text(const Situation& situation) {
    return puck_terms.at(situation[0]) + " " + possession_terms.at(situation[1]) +
           " score " + std::to_string(situation[2]) + " time " +
           std::to_string(situation[3]);
}

// GoogleTest finds this by the type's namespace and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const Reader_Case& reader_case, std::ostream* out) {
    *out << reader_case.name;
}

class Reader : public testing::TestWithParam<Reader_Case> {};

TEST_P(Reader, answers_every_situation_with_its_rules) {
    const Reader_Case& the_case = GetParam();
    const std::string fuzzylite = find_on_path("fuzzylite");
    ASSERT_NE(fuzzylite, "")
        << "fuzzylite is missing: install Debian's package fuzzylite";
    const Scratch_Folder folder;
    // rule_export is given no format option below, only this file name with its extension;
    // fuzzylite is told the format by -if.
    const std::string engine = std::string("engine.") + the_case.format;
    // With no passes there is no session to type, so the rule file is made directly and
    // rule_writer is not run.
    if (the_case.passes.empty()) {
        write_file(folder.path() / "rules.txt", "");
    } else {
        ASSERT_EQ(run_program({built_program("rule_writer"),
                               {},
                               folder.path(),
                               session_for(the_case.passes)})
                      .status,
                  0);
    }
    std::vector<std::string> arguments = range_arguments(the_case.ranges);
    arguments.insert(arguments.end(), {"-o", engine, "rules.txt"});
    ASSERT_EQ(
        run_program({built_program("rule_export"), arguments, folder.path()}).status,
        0);
    write_file(folder.path() / "situations.fld", data_file(the_case.ranges));

    // The answers go to a file so that the program's own output holds nothing but complaints,
    // which the check after the status relies on.
    const Run_Result read =
        run_program({fuzzylite,
                     {"-i", engine, "-if", the_case.format, "-o", "answers.fld", "-of",
                      "fld", "-d", "situations.fld", "-decimals", "9"},
                     folder.path()});

    ASSERT_EQ(read.status, 0);
    // fuzzylite tells what it cannot import on its output, yet ends with 0.
    ASSERT_EQ(read.output + read.errors, "");
    const std::vector<double> answers =
        answers_in(read_file(folder.path() / "answers.fld").value_or(""));
    const std::vector<Situation> situations = all_situations();
    // This must end the test on a mismatch, because the loop below indexes both lists with one
    // index.
    ASSERT_EQ(answers.size(), situations.size());
    const std::map<Situation, std::set<int>> conclusions =
        conclusions_of(the_case.passes);
    const auto desired = [&](int index) {
        return peak(the_case.ranges, "Desired_Position", 7, index);
    };
    for (std::size_t index = 0; index < situations.size(); ++index) {
        const auto given = conclusions.find(situations[index]);
        const double answer = answers[index];
        const std::string where = situation_text(situations[index]);
        if (given == conclusions.end()) {
            EXPECT_TRUE(std::isnan(answer)) << where << " answers " << answer;
        } else if (given->second.size() > 1) {
            // Both bounds are strict, so an answer that follows just one of the rules fails:
            // conclusions 1 and 4 at default peaks need an answer above 1 and below 4. NaN fails
            // as well, since it compares false with everything.
            EXPECT_GT(answer, desired(*given->second.begin())) << where;
            EXPECT_LT(answer, desired(*given->second.rbegin())) << where;
        } else {
            // Within half a step no other peak is nearer. At default peaks that is 0.5, so
            // conclusion 6 allows 5.5 to 6.5; from -100 to 100 it is about 16.67.
            const double half_step = (desired(1) - desired(0)) / 2;
            EXPECT_NEAR(answer, desired(*given->second.begin()), half_step) << where;
        }
    }
}

std::vector<Reader_Case> reader_cases() {
    std::vector<Reader_Case> cases;
    // The names live as long as the test program.
    static std::set<std::string> names;
    for (const char* format : {"fll", "fcl", "fis"}) {
        const std::string prefix(format);
        const auto name = [&](const char* rest) {
            // A set's elements stay in place as more are added, so pointers handed out earlier
            // remain valid. In a vector, growth could move the strings and leave the cases with
            // dangling names.
            return names.insert(prefix + "_" + rest).first->c_str();
        };
        cases.push_back({name("whole_base"), format, whole_base(), {}});
        cases.push_back(
            {name("whole_base_on_the_rink"), format, whole_base(), rink_and_game});
        cases.push_back({name("partial_base"), format, partial_base(), {}});
        cases.push_back(
            {name("partial_base_on_the_rink"), format, partial_base(), rink_and_game});
        // The first braces are the passes and the second the ranges. Every situation must then go
        // unanswered.
        cases.push_back({name("empty_base"), format, {}, {}});
    }
    return cases;
}

// GoogleTest requires the names to be unique and made of letters, digits and underscores, which a
// format joined to a case name by an underscore satisfies.
INSTANTIATE_TEST_SUITE_P(Exports, Reader, testing::ValuesIn(reader_cases()),
                         [](const testing::TestParamInfo<Reader_Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
