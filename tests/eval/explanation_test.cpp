// rule_eval --explain: the account of a point word for word where it matters
// (terms held, rules firing with their places, a nan told with its reason),
// and the rules it says fire held against a brute-force count over every
// rule of a whole base at every telling point.
#include "console/number_text.h"
#include "eval/rule_eval.h"

#include "expected_rules.h"
#include "in_process_run.h"
#include "reference_points.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace {

/// SDEF OWN gives NEU everywhere; b gives SDEF OWN BEH 1ST ONEU seven times
/// over, so its places are cut.
std::map<std::string, std::string> conflicting_base() {
    std::string b;
    for (int line = 0; line < 7; ++line) {
        b += spelled_rule_line(100 + line, "SDEF OWN BEH 1ST", "ONEU");
    }
    return {{"a", expected_batch(0, "SDEF", "OWN", "NEU")}, {"b", b}};
}

In_Process_Run explain(const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& files) {
    const Scratch_Folder folder;
    return run_in_process(rule_eval, folder.path(), arguments, files);
}

// SDEF, OWN and BEH stand for their peaks 1, 0 and 0, so the two points differ just in Game_Time.
// At 0.25 both 1ST (0.75) and 2ND (0.25) hold, and a rule is as strong as its weakest term: min(1,
// 1, 1, 0.75) = 0.75. NEU is reached at 0.75 and at 0.25, and the Conclusions line gives the
// larger.
TEST(Explanation, tells_the_terms_rules_and_conclusions_behind_an_answer) {
    const In_Process_Run run =
        explain({"--explain", "--at", "SDEF,OWN,BEH,0.25", "--at", "1,0,0,1", "a", "b"},
                conflicting_base());
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "At 1,0,0,0.25:\n"
              "  Puck_Position 1: SDEF 1\n"
              "  Possession 0: OWN 1\n"
              "  Game_Score 0: BEH 1\n"
              "  Game_Time 0.25: 1ST 0.75, 2ND 0.25\n"
              "  Rules that fire:\n"
              "    SDEF OWN BEH 1ST -> NEU, strength 0.75: a:1\n"
              "    SDEF OWN BEH 1ST -> ONEU, strength 0.75: b:1 b:2 b:3 b:4 "
              "b:5 (+2 more)\n"
              "    SDEF OWN BEH 2ND -> NEU, strength 0.25: a:2\n"
              "  Conclusions: NEU 0.75, ONEU 0.75\n"
              "  Desired_Position: 3.500051698670605\n"
              "\n"
              "At 1,0,0,1:\n"
              "  Puck_Position 1: SDEF 1\n"
              "  Possession 0: OWN 1\n"
              "  Game_Score 0: BEH 1\n"
              "  Game_Time 1: 2ND 1\n"
              "  Rules that fire:\n"
              "    SDEF OWN BEH 2ND -> NEU, strength 1: a:2\n"
              "  Conclusions: NEU 1\n"
              "  Desired_Position: 3.0000000000000004\n");
    // A conflict's conclusions come in menu order, whichever file is read
    // first, as rule_check lists them.
    const In_Process_Run reversed =
        explain({"--explain", "--at", "SDEF,OWN,BEH,0.25", "--at", "1,0,0,1", "b", "a"},
                conflicting_base());
    EXPECT_EQ(reversed.output, run.output);
}

// The base has rules for SDEF OWN alone, so a point that holds DDEF without SDEF finds none. Each
// row expects status 0 and no errors: a nan answer is still an answer.
TEST(Explanation, says_why_no_rule_fires_and_what_counts_for_nothing) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string account;
    };
    // In the nan row the rules of all four times fire, at Puck_Position's 0.5, the smallest degree
    // that is a number; DDEF holds as well, but has no rule. In the row beyond the ranges,
    // Game_Score 2.000002 still holds AHE, so it is not listed among the inputs that stop the
    // rules.
    const Row rows[] = {
        {"a nan input, which counts for nothing",
         {"--at", "0.5,0,0,nan"},
         "At 0.5,0,0,nan:\n"
         "  Puck_Position 0.5: DDEF 0.5, SDEF 0.5\n"
         "  Possession 0: OWN 1\n"
         "  Game_Score 0: BEH 1\n"
         "  Game_Time nan: every term at nan, which counts for nothing\n"
         "  Rules that fire:\n"
         "    SDEF OWN BEH 1ST -> NEU, strength 0.5: a:1\n"
         "    SDEF OWN BEH 1ST -> ONEU, strength 0.5: b:1 b:2 b:3 b:4 b:5 (+2 more)\n"
         "    SDEF OWN BEH 2ND -> NEU, strength 0.5: a:2\n"
         "    SDEF OWN BEH 3RD -> NEU, strength 0.5: a:3\n"
         "    SDEF OWN BEH END -> NEU, strength 0.5: a:4\n"
         "  Conclusions: NEU 0.5, ONEU 0.5\n"
         "  Desired_Position: 3.4998319731156973\n"},
        {"no rule for what holds",
         {"--at", "DDEF,OWN,BEH,0.5"},
         "At 0,0,0,0.5:\n"
         "  Puck_Position 0: DDEF 1\n"
         "  Possession 0: OWN 1\n"
         "  Game_Score 0: BEH 1\n"
         "  Game_Time 0.5: 1ST 0.5, 2ND 0.5\n"
         "  No rule fires: no rule for the situations that hold here.\n"
         "    DDEF OWN BEH 1ST\n"
         "    DDEF OWN BEH 2ND\n"
         "  Desired_Position: nan\n"},
        {"inputs beyond their ranges",
         {"--at", "1,-inf,2.000002,9"},
         "At 1,-inf,2.000002,9:\n"
         "  Puck_Position 1: SDEF 1\n"
         "  Possession -inf: no term holds\n"
         "  Game_Score 2.000002: AHE 0.9999980000000002\n"
         "  Game_Time 9: no term holds\n"
         "  No rule fires: an input holds no term.\n"
         "    Possession -inf is beyond its range 0 to 2; --clamp would take it at 0\n"
         "    Game_Time 9 is beyond its range 0 to 3; --clamp would take it at 3\n"
         "  Desired_Position: nan\n"},
        {"every input nan, with a default",
         {"--default", "-1", "--at", "nan,nan,nan,nan"},
         "At nan,nan,nan,nan:\n"
         "  Puck_Position nan: every term at nan, which counts for nothing\n"
         "  Possession nan: every term at nan, which counts for nothing\n"
         "  Game_Score nan: every term at nan, which counts for nothing\n"
         "  Game_Time nan: every term at nan, which counts for nothing\n"
         "  No rule fires: every input is nan.\n"
         "  Desired_Position: -1 (--default)\n"},
        {"clamped into a situation without a rule",
         {"--clamp", "--at", "-3,0,0,0"},
         "At -3,0,0,0:\n"
         "  Puck_Position -3, taken as 0: DDEF 1\n"
         "  Possession 0: OWN 1\n"
         "  Game_Score 0: BEH 1\n"
         "  Game_Time 0: 1ST 1\n"
         "  No rule fires: no rule for the situations that hold here.\n"
         "    DDEF OWN BEH 1ST\n"
         "  Desired_Position: nan\n"},
        {"a conflict settled by --keep",
         {"--keep", "first", "--at", "1,0,0,0"},
         "At 1,0,0,0:\n"
         "  Puck_Position 1: SDEF 1\n"
         "  Possession 0: OWN 1\n"
         "  Game_Score 0: BEH 1\n"
         "  Game_Time 0: 1ST 1\n"
         "  Rules that fire:\n"
         "    SDEF OWN BEH 1ST -> NEU, strength 1: a:1\n"
         "  Conclusions: NEU 1\n"
         "  Desired_Position: 3.0000000000000004\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.end(), {"--explain", "a", "b"});
        const In_Process_Run run = explain(arguments, conflicting_base());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.output, row.account);
    }
}

// The brute force: every rule of the base, its strength the smallest of its
// four degrees (NaN passed over), each degree worked out here from the
// triangles' corners, with fuzzylite's tolerance of 1e-6.

constexpr double tolerance = 1e-6;

// The degree to which `x` belongs to the triangle: nan for nan, 0 beyond the feet, 1 at the peak,
// a straight line between. With corners 0, 1 and 2, x = 0.25 gives (0.25 - 0) / (1 - 0) = 0.25.
double degree(const Triangle& triangle, double x) {
    // Passed on rather than turned into 0, so that firing_by_brute_force() can tell an input that
    // counts for nothing from one that holds no term.
    if (std::isnan(x)) {
        return x;
    }
    // Equality is tested first because the difference of two equal infinities is nan, which would
    // fail the tolerance test.
    const auto near = [](double a, double b) {
        return a == b || std::abs(a - b) < tolerance;
    };
    // An `x` outside a foot but within the tolerance goes on to the slope and comes out a hair
    // below 0: 5e-7 left of a foot at 0, with the peak at 1, gives -5e-7. The test for a strength
    // above 0 then drops the rule.
    if ((x < triangle.left_foot && !near(x, triangle.left_foot)) ||
        (x > triangle.right_foot && !near(x, triangle.right_foot))) {
        return 0.0;
    }
    // Tested before the slopes, so that a triangle whose peak stands on a foot does not divide by
    // that side's zero width.
    if (near(x, triangle.peak)) {
        return 1.0;
    }
    return x < triangle.peak
               ? (x - triangle.left_foot) / (triangle.peak - triangle.left_foot)
               : (triangle.right_foot - x) / (triangle.right_foot - triangle.peak);
}

struct Base_Rule {
    Situation situation;
    Term desired;
};

/// The rules whole_base() writes, each once, conflicts kept.
std::vector<Base_Rule> whole_base_rules() {
    std::vector<Base_Rule> rules;
    for (const Rule& rule : rule_base_of(whole_base()).distinct_rules()) {
        rules.push_back({situation_of(rule), rule.term(conclusion)});
    }
    return rules;
}

// The rule text of the same passes that whole_base_rules() reads, so the program and the brute
// force work from one base.
std::string whole_base_file() {
    std::string text;
    std::int32_t number = 0;
    for (const Pass& pass : whole_base()) {
        text += expected_batch(
            number,
            std::string(
                term_name(Variable::Puck_Position, static_cast<Term_Code>(pass.puck))),
            std::string(term_name(Variable::Possession,
                                  static_cast<Term_Code>(pass.possession))),
            std::string(term_name(conclusion, static_cast<Term_Code>(pass.desired))));
        // A batch has three scores by four times, so the numbers run on: 0 to 11, then 12 to 23.
        number += 12;
    }
    return text;
}

/// "SITUATION -> TERM" and its strength, for each rule that fires at `point`.
std::map<std::string, double> firing_by_brute_force(const Controller& controller,
                                                    const std::vector<Base_Rule>& rules,
                                                    Inputs point, bool clamp) {
    if (clamp) {
        for (std::size_t place = 0; place < point.size(); ++place) {
            const Variable input = premises.at(place);
            // Nan has no nearest end of the range, so clamping leaves it and the input still
            // counts for nothing.
            if (!std::isnan(point[place])) {
                point[place] =
                    std::min(std::max(point[place], controller.lowest(input)),
                             controller.highest(input));
            }
        }
    }
    std::map<std::string, double> firing;
    for (const Base_Rule& rule : rules) {
        double strength = std::nan("");
        for (std::size_t place = 0; place < point.size(); ++place) {
            const double held = degree(
                controller.terms_of(premises.at(place)).at(rule.situation[place]),
                point[place]);
            // The nan that `strength` starts with gives way to the next degree, and a nan degree
            // loses the comparison against a number, so the smallest number wins: degrees 0.5,
            // nan, 1 and 0.25 leave 0.5, 0.5, 0.5 and 0.25. It stays nan where all four inputs are
            // nan.
            strength = std::isnan(strength) || held < strength ? held : strength;
        }
        // A nan strength fails the first comparison, so a point of nan alone expects no rule. A
        // strength below the tolerance counts as none: 5e-7 does not fire, 2e-6 does.
        if (strength > 0.0 && !(std::abs(strength) < tolerance)) {
            // Conflicting rules share a situation, so the key names the desired term too;
            // otherwise one would overwrite the other.
            firing[situation_terms(rule.situation) + " -> " +
                   std::string(term_text(conclusion, rule.desired))] = strength;
        }
    }
    return firing;
}

/// The same, as each account in `text` tells it.
std::vector<std::map<std::string, double>>
firing_as_explained(const std::string& text) {
    std::vector<std::map<std::string, double>> accounts;
    std::istringstream lines(text);
    std::string line;
    const std::string strength = ", strength ";
    // The layout tells the lines apart: "At " opens an account, and a rule line has both the
    // indent of four blanks and an arrow. The situations listed as having no rule are indented
    // too, but lack the arrow.
    while (std::getline(lines, line)) {
        if (line.rfind("At ", 0) == 0) {
            accounts.emplace_back();
        } else if (line.rfind("    ", 0) == 0 &&
                   line.find(" -> ") != std::string::npos) {
            // The colon is sought from the strength onwards, which finds the one before the
            // places. In "    SDEF OWN BEH 1ST -> NEU, strength 0.75: a:1" `at` is 27, so the key
            // is the 23 characters from 4 on and the number is 0.75.
            const std::size_t at = line.find(strength);
            const std::size_t colon = line.find(':', at);
            accounts.back()[line.substr(4, at - 4)] =
                number_from_text(
                    line.substr(at + strength.size(), colon - at - strength.size()))
                    .value();
        }
    }
    return accounts;
}

TEST(Explanation, names_exactly_the_rules_that_fire_at_every_telling_point) {
    Controller controller;
    controller.terms = membership_functions({});
    const std::vector<Inputs> points = reference_points(controller);
    std::string csv;
    for (const Inputs& point : points) {
        // The program gets the points as text and the brute force as doubles, so a number must
        // keep its side of a nearby peak or foot when spelled out.
        csv += number_text(point[0]) + "," + number_text(point[1]) + "," +
               number_text(point[2]) + "," + number_text(point[3]) + "\n";
    }
    const std::vector<Base_Rule> rules = whole_base_rules();
    for (const bool clamp : {false, true}) {
        SCOPED_TRACE(clamp ? "clamped" : "as given");
        std::vector<std::string> arguments = {"--explain", "--points", "points.csv",
                                              "rules.txt"};
        if (clamp) {
            arguments.emplace_back("--clamp");
        }
        const In_Process_Run run =
            explain(arguments, {{"rules.txt", whole_base_file()}, {"points.csv", csv}});
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<std::map<std::string, double>> accounts =
            firing_as_explained(run.output);
        // Fatal, because the loop below indexes `accounts` by the places of `points`.
        ASSERT_EQ(accounts.size(), points.size());
        std::size_t fired = 0;
        for (std::size_t at = 0; at < points.size(); ++at) {
            SCOPED_TRACE(point_text(points[at]));
            const std::map<std::string, double> expected =
                firing_by_brute_force(controller, rules, points[at], clamp);
            // A rule too many, a rule missing and a strength that prints differently each make the
            // texts differ. Maps print in key order, so the order of the rules in an account plays
            // no part.
            ASSERT_EQ(testing::PrintToString(accounts[at]),
                      testing::PrintToString(expected));
            fired += expected.empty() ? 0 : 1;
        }
        // Without this, a run in which no rule fired on either side would pass, as empty maps
        // agree.
        EXPECT_GT(fired, 1000U);
        // Clamped, every point of the whole base fires, but none of NaN alone.
        if (!clamp) {
            EXPECT_GT(points.size() - fired, 100U);
        }
    }
}

} // namespace
