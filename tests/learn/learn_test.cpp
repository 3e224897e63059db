// rule_learn in-process: the learning itself, and the program around it.
#include "check/rule_check.h"
#include "eval/rule_eval.h"
#include "expected_rules.h"
#include "in_process_run.h"
#include "learn/learning.h"
#include "learn/rule_learn.h"
#include "rules/rule_line.h"
#include "rules/situation.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

// The learning itself: a seeded random recording held to a reference written
// here, which measures with its own triangles, gathers every row before it
// chooses, and would tell the product from the minimum; and the rows left out.
namespace {

// Checks the learning at two levels. The first half feeds the same rows, in the same order, to
// Learner and to Reference, then compares winners, votes and left-out counts; the order matters
// because equal degrees go to the row read first. The second half runs rule_learn through
// run_in_process on small play files and compares exit status, both output streams and the files
// left behind, mostly as exact text. One of those tests chains rule_eval, rule_learn and
// rule_check in a single folder, each reading what the one before it wrote.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

Membership_Functions terms_over(const Peak_Spans& spans) {
    return membership_functions(spans);
}

/// A recording on a grid of 1/64ths of a step between peaks, so that
/// memberships and their products are exact and their ties are real ties; a
/// few values lie beyond the ranges, a few are NaN.
std::vector<Play_Row> random_recording(const Membership_Functions& terms,
                                       std::size_t count) {
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp): the same rows every run
    std::mt19937 random(2718281);
    // Rows stay in the order they are drawn, and a row's line number is its position plus one,
    // both here and in the tests that feed the Learner.
    std::vector<Play_Row> rows(count);
    for (Play_Row& row : rows) {
        for (std::size_t index = 0; index < variable_count; ++index) {
            const std::vector<Triangle>& variable = terms.at(index);
            const double low = variable.front().peak;
            // Takes the spacing of the first two peaks as that of the whole variable, so the peaks
            // must be evenly spaced and there must be at least two; at(1) throws otherwise.
            const double step = variable.at(1).peak - low;
            // With seven terms last is 6 * 64 = 384, so the draw below is taken modulo 513 and
            // shifted to run from -64 to 448.
            const auto last = static_cast<int>(variable.size() - 1) * 64;
            // From a step below the range to a step above it.
            const int sixty_fourths = static_cast<int>(random() % (last + 129)) - 64;
            // Each value uses two draws, its position first and then the one in a thousand chance
            // of NaN. Adding, dropping or reordering a draw changes every value after it, and with
            // them the recording the tests count on.
            row.at(index) =
                random() % 1000 == 0 ? nan : low + step * sixty_fourths / 64;
        }
    }
    return rows;
}

/// What the method gives, worked out another way: every used row kept, then
/// each situation's rows ordered by degree, the first read first among
/// equals.
struct Reference {
    // One used row, holding both the product and the minimum of its five degrees so that winners()
    // can rank the same votes either way.
    struct Vote_Row {
        std::uint64_t line;
        std::size_t situation;
        Term taken;
        double product;
        double minimum;
    };

    // Finds the term whose peak lies nearest to x, provided it is less than one step away, and the
    // degree there. It returns nothing when no term holds x. A value a little outside the range
    // still counts: half a step below the first peak gives the first term a degree of 0.5, while a
    // full step below gives 0.
    static std::optional<std::pair<Term, double>>
    strongest(const std::vector<Triangle>& variable, double x) {
        const double low = variable.front().peak;
        const double step = variable.at(1).peak - low;
        std::optional<std::pair<Term, double>> best;
        for (std::size_t term = 0; term < variable.size(); ++term) {
            const double peak = low + step * static_cast<double>(term);
            // With peaks one apart, 2.4 has degree 0.6 in term 2 and 0.4 in term 3. For NaN the
            // comparison inside std::max is false, so the degree comes out as 0 and no term is
            // chosen.
            const double degree = std::max(0.0, 1.0 - std::fabs(x - peak) / step);
            // The strict comparison leaves a tie with the lower term: 4.5 has degree 0.5 in both 4
            // and 5, and 4 is kept because it was met first.
            if (degree > 0.0 && (!best || degree > best->second)) {
                best = std::make_pair(static_cast<Term>(term), degree);
            }
        }
        return best;
    }

    // Turns each row into a vote, or counts it as left out at the first variable where no term
    // holds the value. The four inputs give the situation and the fifth value gives the
    // conclusion.
    Reference(const Membership_Functions& terms, const std::vector<Play_Row>& rows,
              bool clamp) {
        for (std::size_t at = 0; at < rows.size(); ++at) {
            std::array<Term, variable_count> chosen{};
            // Lines count from 1, matching the places the tests hand to Learner::take. The product
            // and the minimum both start at 1.0, the highest degree there is, so the first
            // variable's degree replaces it.
            Vote_Row vote{at + 1, 0, 0, 1.0, 1.0};
            bool used = true;
            for (std::size_t index = 0; index < variable_count && used; ++index) {
                const std::vector<Triangle>& variable = terms.at(index);
                double x = rows[at].at(index);
                // Clamping moves a value to the nearest end peak, where its degree is 1. NaN is
                // left as it is, so a row holding one is left out even when clamping.
                if (clamp && !std::isnan(x)) {
                    x = std::min(std::max(x, variable.front().peak),
                                 variable.back().peak);
                }
                const auto best = strongest(variable, x);
                used = best.has_value();
                if (used) {
                    chosen.at(index) = best->first;
                    // The output's degree is multiplied in along with the four inputs', so a row
                    // whose desired position falls between peaks is a weaker vote.
                    vote.product *= best->second;
                    vote.minimum = std::min(vote.minimum, best->second);
                }
            }
            if (!used) {
                ++left_out;
                continue;
            }
            vote.situation =
                situation_index({chosen[0], chosen[1], chosen[2], chosen[3]});
            vote.taken = chosen[4];
            votes.push_back(vote);
        }
    }

    /// Each situation's winner by `degree`.
    Situation_Conclusions winners(double Vote_Row::*degree) const {
        std::vector<Vote_Row> ordered = votes;
        // The sort has to be stable: votes are stored in reading order, and only a stable sort
        // keeps the first row read ahead of later ones of equal degree.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const Vote_Row& one, const Vote_Row& other) {
                             return one.*degree > other.*degree;
                         });
        Situation_Conclusions chosen{};
        for (const Vote_Row& vote : ordered) {
            // Votes arrive strongest first, so the first one to reach a situation settles it and
            // later ones are passed over.
            if (!chosen.at(vote.situation)) {
                chosen.at(vote.situation) = vote.taken;
            }
        }
        return chosen;
    }

    // The used rows in reading order, which winners() relies on to break ties; it sorts a copy, so
    // it can be called again with the other degree.
    std::vector<Vote_Row> votes;
    std::uint64_t left_out = 0;
};

// Returns a count rather than a yes or no, because the test expects exactly none against the
// product and more than fifty against the minimum.
std::size_t differences(const Situation_Conclusions& one,
                        const Situation_Conclusions& other) {
    std::size_t differ = 0;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        differ += one.at(situation) != other.at(situation) ? 1 : 0;
    }
    return differ;
}

// About 20000 / 252, or 79 rows, fall to each situation on average, enough for real competition
// between conclusions. The recording is learned twice, and with clamping only the rows holding NaN
// are left out.
TEST(Learning, agrees_with_a_reference_on_a_random_recording) {
    Peak_Spans spans;
    // These spans keep the steps at powers of two: 48 / 3 = 16 for the four terms of Game_Time and
    // 192 / 6 = 32 for the seven of Desired_Position. Sixty-fourths of such steps are exact in a
    // double; a step such as 100 / 3 would bring rounding into the ties.
    spans.at(static_cast<std::size_t>(Variable::Game_Time)) = Peak_Span{0, 48};
    spans.at(static_cast<std::size_t>(Variable::Desired_Position)) = Peak_Span{-96, 96};
    const Membership_Functions terms = terms_over(spans);
    const std::vector<Play_Row> rows = random_recording(terms, 20000);
    for (const bool clamp : {false, true}) {
        SCOPED_TRACE(clamp ? "clamped" : "as recorded");
        Learner learner(terms, clamp);
        std::uint64_t line = 0;
        for (const Play_Row& row : rows) {
            (void)learner.take(row, {0, ++line, 0});
        }
        const Reference reference(terms, rows, clamp);
        const Situation_Conclusions learned = learner.learned();
        EXPECT_EQ(learner.left_out().rows(), reference.left_out);
        EXPECT_EQ(learner.rows_used(), reference.votes.size());
        EXPECT_EQ(
            differences(learned, reference.winners(&Reference::Vote_Row::product)), 0U);
        // The minimum would have decided many situations otherwise.
        EXPECT_GT(
            differences(learned, reference.winners(&Reference::Vote_Row::minimum)),
            50U);
        // Each conclusion's rows and its best row, for --explain.
        std::map<std::pair<std::size_t, Term>, Vote> expected;
        for (const Reference::Vote_Row& row : reference.votes) {
            Vote& vote = expected[{row.situation, row.taken}];
            // The first row of a conclusion always sets the best degree and place. After that only
            // a strictly higher degree replaces them, so among equals the earliest line stays.
            if (vote.rows++ == 0 || row.product > vote.best_degree) {
                vote.best_degree = row.product;
                vote.best_place.line = row.line;
            }
        }
        for (std::size_t situation = 0; situation < situation_count; ++situation) {
            for (const Term term : Terms_Of(conclusion)) {
                SCOPED_TRACE(situation_terms(situation_at(situation)));
                const Vote& vote = learner.votes_in(situation).conclusions.at(term);
                // Indexing the map adds an empty Vote for a conclusion no row voted for, so the
                // Learner is also held to reporting no rows there.
                const Vote& wanted = expected[{situation, term}];
                EXPECT_EQ(vote.rows, wanted.rows);
                // Exact equality is sound because every degree is a multiple of 1/64, so a product
                // of five is a multiple of 1/2^30 and is held without rounding, whatever the order
                // of multiplication.
                EXPECT_EQ(vote.best_degree, wanted.best_degree);
                EXPECT_EQ(vote.best_place.line, wanted.best_place.line);
            }
        }
    }
}

// Only the first row is used. The second and fourth hold NaN, and the fourth counts as NaN
// although its 9 comes earlier in the row. The third fails on the output, the fifth on Game_Score
// before its output is looked at, and the sixth because 7 is a full step past the last peak at 6.
TEST(Learning, counts_the_rows_left_out_and_why) {
    Learner learner(terms_over({}), false);
    const std::vector<Play_Row> rows = {
        {1, 0, 0, 0, 3},   {nan, 0, 0, 0, 3}, {1, 0, 0, 0, -2},
        {1, 0, 9, nan, 3}, {1, 0, 9, 0, -2},  {7, 0, 0, 0, 3},
    };
    std::uint64_t line = 0;
    for (const Play_Row& row : rows) {
        (void)learner.take(row, {0, ++line, 0});
    }
    const Left_Out& left_out = learner.left_out();
    EXPECT_EQ(learner.rows_read(), 6U);
    EXPECT_EQ(learner.rows_used(), 1U);
    EXPECT_EQ(left_out.holding_nan, 2U);
    // Counted under the first variable that holds no term.
    EXPECT_EQ(left_out.holding_no_term,
              (std::array<std::uint64_t, variable_count>{1, 0, 1, 0, 1}));
    // Two rows with NaN and three with a value in no term make five places. An assertion is used
    // here because front() on an empty list would be undefined.
    ASSERT_EQ(left_out.places.places.size(), 5U);
    EXPECT_EQ(left_out.places.places.front().line, 2U);
    EXPECT_EQ(left_out.places.last.line, 6U);
}

} // namespace

// rule_learn in-process: the hand table of telling rows, one expected rule
// line each; the summary and the account; a round trip through rule_eval at
// the peaks of a full base; and the refusals, after which nothing is written.
namespace {

// Runs rule_learn once in a folder of its own. The folder object ends with the call, so a test
// that must read files afterwards, or run a second program on them, makes its own folder instead.
In_Process_Run learn(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& files,
                     const std::string& input = "") {
    const Scratch_Folder folder;
    return run_in_process(rule_learn, folder.path(), arguments, files, input);
}

TEST(Rule_Learn, learns_each_telling_case_of_the_hand_table) {
    struct Row {
        const char* name;
        std::string play;
        std::string expected;
    };
    // In the product case the rows score 0.6 * 0.6 = 0.36, then 0.55, then 0.5 * 0.5 = 0.25, so
    // the second row wins with DDEF. By minimum they would score 0.6, 0.55 and 0.5, and the first
    // row would win with SOFF.
    const Row rows[] = {
        {"the higher degree wins; a row at a range's minimum is kept",
         "0.2,0,0,0,2\n0,0,0,0,0\n", spelled_rule_line(0, "DDEF OWN BEH 1ST", "DDEF")},
        {"on equal degrees the first row read wins", "3,1,1,1,4\n3,1,1,1,3\n",
         spelled_rule_line(0, "NEU NEU TIE 2ND", "ONEU")},
        {"an input half-way between peaks goes to the lower code", "4.5,2,2,3,6\n",
         spelled_rule_line(0, "ONEU OPP AHE END", "DOFF")},
        {"an output half-way between peaks goes to the lower code", "6,2,2,3,1.5\n",
         spelled_rule_line(0, "DOFF OPP AHE END", "SDEF")},
        {"the product of the degrees, not their minimum",
         "2.4,1.4,0,3,5\n2.45,1,0,3,0\n2.5,1,0,3,1.5\n",
         spelled_rule_line(0, "DNEU NEU BEH END", "DDEF")},
        {"a value in no term leaves its row out", "9,0,1,2,5\n", ""},
        {"terms stand for their peaks", "SDEF,OPP,TIE,3RD,SOFF\n",
         spelled_rule_line(0, "SDEF OPP TIE 3RD", "SOFF")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const In_Process_Run run = learn({"play.csv"}, {{"play.csv", row.play}});
        // Leaving a row out is not a failure: the case with 9 ends with status 0 and no rule at
        // all.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, row.expected);
    }
}

/// The hand table in one file, after a header, with a row of nan.
const std::string hand_table = "Puck_Position,Possession,Game_Score,Game_Time,"
                               "Desired_Position\r\n"
                               "0.2,0,0,0,2\n0,0,0,0,0\n"
                               "3,1,1,1,4\n3,1,1,1,3\n"
                               "4.5,2,2,3,6\n"
                               "6,2,2,3,1.5\n"
                               "2.4,1.4,0,3,5\n2.45,1,0,3,0\n2.5,1,0,3,1.5\n"
                               "\n"
                               "9,0,1,2,5\n"
                               "1,nan,0,0,3\n";

TEST(Rule_Learn, sums_the_play_up_on_standard_error) {
    const In_Process_Run run =
        learn({"--start", "-1", "play.csv"}, {{"play.csv", hand_table}});
    EXPECT_EQ(run.status, 0);
    // Looks only at the text before the first colon, which shows that --start takes a negative
    // number and that the first rule bears it.
    EXPECT_EQ(run.output.substr(0, run.output.find(':')), "RULE -1");
    EXPECT_EQ(run.errors,
              "rule_learn: 11 rows read, 9 used\n"
              "rule_learn: 2 rows left out: 1 holding nan, 1 holding a value in no "
              "term (1 row out of Puck_Position's range; --clamp takes such values at "
              "the range's end)\n"
              "rule_learn: left out: play.csv:12, play.csv:13\n"
              "rule_learn: 5 of 252 situations learned, 3 where the play disagreed\n");
}

// Standard input is named first, so its row is read before the file's. It ties at degree 1 with
// play.csv:3 and wins by coming earlier, which turns the first situation from DDEF to DNEU.
// Situations whose rows all agree are not listed, and the explanation takes the place of the rules
// on standard output.
TEST(Rule_Learn, explains_each_situation_where_the_play_disagreed) {
    const In_Process_Run run = learn({"--explain", "--clamp", "-", "play.csv"},
                                     {{"play.csv", hand_table}}, "0,0,0,0,2\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "DDEF OWN BEH 1ST: learned DNEU from <stdin>:1\n"
              "  DDEF: 1 row, best degree 1 at play.csv:3\n"
              "  DNEU: 2 rows, best degree 1 at <stdin>:1 (learned)\n"
              "\n"
              "DNEU NEU BEH END: learned DDEF from play.csv:9\n"
              "  DDEF: 1 row, best degree 0.5499999999999998 at play.csv:9 (learned)\n"
              "  SDEF: 1 row, best degree 0.25 at play.csv:10\n"
              "  SOFF: 1 row, best degree 0.3600000000000001 at play.csv:8\n"
              "\n"
              "NEU NEU TIE 2ND: learned ONEU from play.csv:4\n"
              "  NEU: 1 row, best degree 1 at play.csv:5\n"
              "  ONEU: 1 row, best degree 1 at play.csv:4 (learned)\n");
    // --clamp took 9 in at DOFF.
    EXPECT_NE(run.errors.find("12 rows read, 11 used\n"), std::string::npos);
}

// At a point where every input is on a peak, one situation holds to degree 1 and the others to 0.
// The answer then only has to lie nearest the peak of that rule's conclusion for rule_learn to
// name the same term.
TEST(Rule_Learn, gives_back_a_full_base_from_its_answers_at_the_peaks) {
    std::string base;
    std::string peaks;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        const std::string terms = situation_terms(situation_at(situation));
        // Spreads the conclusions over all seven terms: situations 0, 1 and 2 get 0, 3 and 6, and
        // situation 12 gets (36 + 1) % 7 = 2. Neighbours differ, so a rule learned for the wrong
        // situation would show.
        const auto desired = static_cast<Term>((situation * 3 + situation / 12) % 7);
        // Rules are numbered from 0 in situation order, as rule_learn writes them without --start,
        // so the two files can be compared as whole text.
        base += spelled_rule_line(static_cast<std::int32_t>(situation), terms,
                                  std::string(term_text(conclusion, desired)));
        // The points are written as terms, not numbers, so the same file names the peaks under any
        // range.
        std::string point = terms;
        std::replace(point.begin(), point.end(), ' ', ',');
        peaks += point + "\n";
    }
    for (const std::vector<std::string>& ranges :
         {std::vector<std::string>{},
          std::vector<std::string>{"--range=Desired_Position=-100:100",
                                   "--range=Game_Time=0:60"}}) {
        SCOPED_TRACE(testing::PrintToString(ranges));
        const Scratch_Folder folder;
        std::vector<std::string> arguments = ranges;
        arguments.insert(arguments.end(),
                         {"--points", "peaks.csv", "-o", "answers.csv", "rules.txt"});
        const In_Process_Run answered =
            run_in_process(rule_eval, folder.path(), arguments,
                           {{"rules.txt", base}, {"peaks.csv", peaks}});
        // Stops here on failure, since the next run reads the answers.csv this one writes.
        ASSERT_EQ(answered.status, 0) << answered.errors;
        // The learner must get the same ranges as the evaluation: under -100:100 the answers are
        // on that scale, and read on the default one many would belong to another term or to none.
        arguments = ranges;
        arguments.insert(arguments.end(), {"-o", "learned.txt", "answers.csv"});
        // No files are passed in, because answers.csv is already in the folder from the run
        // before.
        const In_Process_Run learned =
            run_in_process(rule_learn, folder.path(), arguments, {});
        EXPECT_EQ(learned.status, 0);
        EXPECT_EQ(read_file(folder.path() / "learned.txt"), base);
        EXPECT_EQ(learned.errors,
                  "rule_learn: 252 rows read, 252 used\n"
                  "rule_learn: 252 of 252 situations learned, 0 where the play "
                  "disagreed\n");
        const In_Process_Run checked =
            run_in_process(rule_check, folder.path(), {"learned.txt"}, {});
        EXPECT_EQ(checked.status, 0);
        EXPECT_EQ(checked.errors, "");
    }
}

// Play that can be read but is malformed ends with status 1. Bad arguments, unreadable files and a
// refused output file end with status 2, and only errors in the arguments bring the usage text.
TEST(Rule_Learn, writes_nothing_from_play_it_cannot_read_whole) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> files;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    const std::string usage =
        "usage: rule_learn [--range VARIABLE=LOW:HIGH]... [--clamp] [--start N] "
        "[--explain] [-o FILE] PLAY...\n"
        "       rule_learn --help | --version\n";
    const std::string good = "1,0,0,0,3\n";
    const Row rows[] = {
        {"a line of four values",
         {{"play.csv", good + "\n1,0,0,0\n"}},
         {"-o", "out.txt", "play.csv"},
         1,
         "rule_learn: play.csv:3: expected five values, Puck_Position,Possession,"
         "Game_Score,Game_Time,Desired_Position; found 4\n"},
        {"a value that is neither a number nor a term",
         {{"play.csv", good + "1,0,x,0,3\n"}},
         {"-o", "out.txt", "play.csv"},
         1,
         "rule_learn: play.csv:2: 'x' is neither a number nor a Game_Score term\n"},
        {"a term of another variable",
         {{"play.csv", good}, {"more.csv", "1,0,0,0,OWN\n"}},
         {"-o", "out.txt", "play.csv", "more.csv"},
         1,
         "rule_learn: more.csv:1: 'OWN' is neither a number nor a Desired_Position "
         "term (it is a Possession term)\n"},
        {"a header after a row",
         {{"play.csv",
           good + "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position\n"}},
         {"-o", "out.txt", "play.csv"},
         1,
         "rule_learn: play.csv:2: 'Puck_Position' is neither a number nor a "
         "Puck_Position term\n"},
        {"a line longer than the line reader keeps",
         {{"play.csv",
           good + "1,0,0,0," + std::string(std::size_t{1} << 20U, '0') + "3\n"}},
         {"-o", "out.txt", "play.csv"},
         1,
         "rule_learn: play.csv:2: line longer than 1048576 bytes\n"},
        {"a missing file and a folder",
         {{"play.csv", good}},
         {"-o", "out.txt", "missing.csv", "play.csv", "."},
         2,
         "rule_learn: cannot read 'missing.csv': No such file or directory\n"
         "rule_learn: cannot read '.': Is a directory\n"},
        {"an output file that is a play file",
         {{"play.csv", good}},
         {"-o", "./play.csv", "play.csv"},
         2,
         "rule_learn: cannot write './play.csv': it is a play file being read\n"},
        {"a start number that is none",
         {{"play.csv", good}},
         {"--start", "1.5", "-o", "out.txt", "play.csv"},
         2,
         "rule_learn: bad --start '1.5': a start number is a whole number from "
         "-2147483648 to 2147483647\n" +
             usage},
        {"an option of rule_eval's",
         {{"play.csv", good}},
         {"--keep", "first", "-o", "out.txt", "play.csv"},
         2,
         "rule_learn: unknown option '--keep': rule_learn knows --range, --clamp, "
         "--start, --explain, -o, --help and --version\n" +
             usage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        // The output file exists beforehand with known text, so the check below catches truncation
        // as well as writing.
        write_file(folder.path() / "out.txt", "as it was\n");
        const In_Process_Run run =
            run_in_process(rule_learn, folder.path(), row.arguments, row.files);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_EQ(read_file(folder.path() / "out.txt"), "as it was\n");
        // Matters most where the output names the play file itself. Each case must supply a
        // play.csv, as at() throws without one.
        EXPECT_EQ(read_file(folder.path() / "play.csv"), row.files.at("play.csv"));
    }
}

} // namespace
