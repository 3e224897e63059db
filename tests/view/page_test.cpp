// The page and the CSV as text: a page that stands alone and escapes what
// comes from outside, and a CSV that reads back exactly.
#include "rules/situation.h"
#include "view/csv.h"
#include "view/drawing.h"
#include "view/page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

namespace {

// Builds small rule bases, samples the controllers they make, and searches the page and CSV text
// that come out. Conflicting_Base is the shared fixture: its constructor adds the rules, takes the
// terms from terms_over, samples the surfaces, and input() hands it all on as a View. terms_over
// puts the caller's spans on the first variable and on the conclusion and leaves the others at
// their defaults, so a test can vary one axis alone. A test that adds rules afterwards has to take
// the distinct rules and sample the surfaces again, in that order.
Membership_Functions terms_over(const Peak_Span& puck, const Peak_Span& desired) {
    Membership_Functions terms;
    for (std::size_t index = 0; index < variable_count; ++index) {
        const auto variable = static_cast<Variable>(index);
        const Peak_Span span = index == 0               ? puck
                               : variable == conclusion ? desired
                                                        : default_span(variable);
        terms.at(index) = spread_terms(variable, span).value();
    }
    return terms;
}

/// A rule base of one situation, DDEF OWN BEH 1ST, whose rules disagree, in
/// one file, and the controller it makes.
struct Conflicting_Base {
    Rule_Base base;
    Rule_Numbers numbers;
    Controller controller;
    Controller_Options options;
    Surface_Axes axes;
    Surfaces surfaces;

    /// The first `conflicts` situations have rules that disagree.
    explicit Conflicting_Base(const std::string& file, std::size_t conflicts = 1,
                              const Peak_Span& puck = {0, 200},
                              const Peak_Span& desired = default_span(conclusion)) {
        // The file comes first because the rules below name it by its index, 0.
        base.add_file(file);
        for (std::size_t situation = 0; situation < conflicts; ++situation) {
            const std::uint64_t line = 2 * situation;
            base.add(rule_for(1, situation_at(situation), 0), {0, line + 1, 1});
            base.add(rule_for(2, situation_at(situation), 6), {0, line + 2, 2});
        }
        controller.terms = terms_over(puck, desired);
        controller.rules = base.distinct_rules();
        // Sampling reads the terms and rules set just above, so it must stay last.
        surfaces = sample_surfaces(controller, axes);
    }

    // Built from the members as they stand at the call, so changes to the base belong before it.
    View input() const { return {base, numbers, controller, surfaces, options, axes}; }
};

std::string page_of(const std::string& file) {
    // The temporary base lives until the whole expression ends, and so outlasts the call to
    // page_text.
    return page_text(Conflicting_Base(file).input());
}

TEST(Page, StandsAloneWithItsScriptInline) {
    const std::string page = page_of("rules.txt");
    for (const char* outside :
         {"src=", "http:", "https:", "@import", "url(\"", "url('", "<link", "<iframe",
          "<object", "import(", "fetch(", "XMLHttpRequest"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    // The only references are to the page's own patterns, gradient and
    // section.
    const std::regex reference(R"((?:url\(|href=')([^)']*))");
    // The iterator keeps pointing into the page and the regex, so both need to be named variables
    // that outlive the loop. The captured group is the target alone, up to the closing bracket or
    // quote, and its first character must be '#'.
    for (auto match = std::sregex_iterator(page.begin(), page.end(), reference);
         match != std::sregex_iterator(); ++match) {
        EXPECT_EQ((*match)[1].str().front(), '#') << match->str();
    }
    // Two scripts, both inline: the controller as data, and the code.
    const std::regex script("<script[^>]*>");
    // The pattern matches opening tags only, since a closing tag has a slash after its '<'.
    // Comparing the whole list in order also fails on a third script or on an added attribute.
    std::vector<std::string> scripts;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), script);
         match != std::sregex_iterator(); ++match) {
        scripts.push_back(match->str());
    }
    EXPECT_EQ(scripts,
              (std::vector<std::string>{
                  "<script type='application/json' id='live-data'>", "<script>"}));
}

TEST(Page, EscapesFileNamesWhereverTheyStand) {
    // The name holds all five characters that HTML escapes, so one page shows each of them.
    const std::string name = "<b>&\"it's\".txt";
    const std::string page = page_of(name);
    EXPECT_EQ(page.find(name), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    const std::string escaped = "&lt;b&gt;&amp;&quot;it&#39;s&quot;.txt";
    // The same escaped name is looked for in two places, the summary table and the numbered list
    // of files, as each could miss the escaping by itself.
    EXPECT_NE(page.find("<th>Files</th><td>" + escaped + "</td>"), std::string::npos);
    EXPECT_NE(page.find("<li value='1'>" + escaped + "</li>"), std::string::npos);
    // In the live section's data too, where no "</" may end its script.
    EXPECT_NE(page.find(R"("files":["\u003cb\u003e\u0026\"it's\".txt"])"),
              std::string::npos);
}

TEST(Page, HoldsEveryPictureWithATitle) {
    const std::string page = page_of("rules.txt");
    for (const char* title :
         {"Coverage map of the rule base", "Membership functions of Puck_Position",
          "Membership functions of Desired_Position",
          "Control surface, Possession OWN = 0, Game_Score BEH = 0",
          "Control surface, Possession OPP = 2, Game_Score AHE = 2",
          "Colour scale of Desired_Position"}) {
        EXPECT_NE(page.find(std::string("<title>") + title + "</title>"),
                  std::string::npos)
            << title;
    }
    // Both rules of the default base stand in one situation, so exactly one counts as covered, and
    // the other situations leave places where nothing fires.
    EXPECT_NE(page.find("Situations covered</td><td class='number'>1 of 252"),
              std::string::npos);
    EXPECT_NE(page.find("no rule fires"), std::string::npos);
}

TEST(Page, PutsTheSurfacesBeforeTheConflictsAndFoldsALongList) {
    struct Row {
        std::size_t conflicts;
        bool folded;
        const char* count;
    };
    // The rows stand on both sides of the limit: ten conflicts are still listed openly, eleven are
    // folded. The first row also pins the singular wording.
    for (const Row& row :
         {Row{1, false, "<p>1 situation has rules that disagree:</p>"},
          Row{10, false, "<p>10 situations have rules that disagree:</p>"},
          Row{11, true,
              "<summary>11 situations have rules that disagree:<span "
              "class='screen-only'> show their rules</span></summary>"}}) {
        SCOPED_TRACE(row.conflicts);
        const std::string page =
            page_text(Conflicting_Base("rules.txt", row.conflicts).input());
        // A missing heading for the surfaces or the conflicts fails the comparisons too, because
        // npos is the largest value and so less than nothing.
        const std::size_t surfaces = page.find("<h2>Control surfaces");
        const std::size_t conflicts = page.find("<h2>Conflicts");
        EXPECT_LT(page.find("<h2>The rule base at a glance"), surfaces);
        EXPECT_LT(surfaces, conflicts);
        EXPECT_LT(conflicts, page.find("<h2>Membership functions"));
        // The search starts at the conflicts heading, so that the same words earlier on the page
        // cannot satisfy it.
        EXPECT_NE(page.find(row.count, conflicts), std::string::npos);
        EXPECT_EQ(page.find("<details>") != std::string::npos, row.folded);
        // The last situation in conflict must be on the page even when the list is folded: folding
        // hides entries but drops none.
        EXPECT_NE(page.find("Conflict in " +
                            situation_terms(situation_at(row.conflicts - 1))),
                  std::string::npos);
    }
}

TEST(Page, MarksTheAnswersTheCentroidReaches) {
    const std::string page = page_of("rules.txt");
    // DDEF alone answers a third of the way to SDEF, DOFF alone as far from
    // its peak: the scale's ends.
    for (const char* part : {">0.33</text>", ">5.67</text>", "answers reach",
                             "where only DDEF fires", "where only DOFF fires 5.67"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
    // The coverage map's DDEF and DOFF are the scale's end colours.
    EXPECT_NE(page.find("fill='" + viridis(0) +
                        "'/><text x='36.5' y='34' fill='#fff' "
                        "font-size='10' text-anchor='middle'>DDEF 0<"),
              std::string::npos);
}

TEST(Page, LabelsNeighbouringPeaksApartHoweverClose) {
    const std::string page =
        page_text(Conflicting_Base("rules.txt", 1, {1000000, 1000600}).input());
    // The seven terms have their peaks 100 apart, both ends included: 1000000, 1000100, up to
    // 1000600. They differ only from the fifth significant digit on, so labels rounded to fewer
    // digits would run together.
    for (int peak = 1000000; peak <= 1000600; peak += 100) {
        const std::string label = ">" + std::to_string(peak) + "</text>";
        EXPECT_NE(page.find(label), std::string::npos) << label;
    }
}

// Values too wide to stand side by side under the panel take two lines,
// every other one lower, and the caption goes below both.
TEST(Page, StaggersAxisValuesThatWouldRunIntoEachOther) {
    struct Row {
        Peak_Span puck;
        // One digit for each of the seven peak values in page order: 1 for the upper line, 2 for
        // the lower.
        const char* lines;
    };
    for (const Row& row : {Row{{0, 6}, "1111111"}, Row{{1000000, 1000600}, "1111111"},
                           Row{{-123456.789, -123450.001}, "1212121"}}) {
        SCOPED_TRACE(row.puck.low);
        const std::string page =
            page_text(Conflicting_Base("rules.txt", 1, row.puck).input());
        // Only the first control surface is cut out, up to the end of its picture; values of
        // further panels would make the string longer than seven digits.
        const std::size_t start = page.find("<title>Control surface");
        const std::string panel =
            page.substr(start, page.find("</svg>", start) - start);
        // The panel's foot is 44 + 31 rows of 6: values at 252, or 262.
        const std::regex value(
            "<text x='[0-9.]+' y='(252|262)' font-size='9' text-anchor='middle' "
            "fill='#444'>");
        std::string lines;
        for (auto match = std::sregex_iterator(panel.begin(), panel.end(), value);
             match != std::sregex_iterator(); ++match) {
            lines += (*match)[1] == "252" ? "1" : "2";
        }
        EXPECT_EQ(lines, row.lines);
        const std::string caption =
            std::string(row.lines).find('2') == std::string::npos
                ? "y='265' font-size='9' fill='#555'>"
                : "y='275' font-size='9' fill='#555'>";
        EXPECT_NE(panel.find(caption + "Puck_Position across"), std::string::npos);
    }
}

// So do the values of Desired_Position's peaks under the colour scale.
TEST(Page, StaggersScaleValuesThatWouldRunIntoEachOther) {
    struct Row {
        Peak_Span desired;
        const char* lines;
    };
    // The second span staggers under a control surface but still fits on one line here; it takes
    // one more digit before the point to make the scale stagger.
    for (const Row& row :
         {Row{{0, 6}, "1111111"}, Row{{-123456.789, -123450.001}, "1111111"},
          Row{{-1234567.891, -1234560.001}, "1212121"}}) {
        SCOPED_TRACE(row.desired.low);
        const std::string page =
            page_text(Conflicting_Base("rules.txt", 1, {0, 200}, row.desired).input());
        const std::size_t start = page.find("<title>Colour scale of Desired_Position");
        const std::string scale =
            page.substr(start, page.find("</svg>", start) - start);
        // The height is captured rather than spelled out, so this test depends on which values
        // share a line and not on where the scale stands.
        const std::regex value("<text x='[-0-9.]+' y='([0-9.]+)' font-size='10' "
                               "text-anchor='middle' fill='#444'>");
        std::string lines;
        std::string first;
        for (auto match = std::sregex_iterator(scale.begin(), scale.end(), value);
             match != std::sregex_iterator(); ++match) {
            first = first.empty() ? (*match)[1].str() : first;
            lines += (*match)[1] == first ? "1" : "2";
        }
        EXPECT_EQ(lines, row.lines);
    }
}

TEST(Drawing, LabelsTellNeighboursApartWithFewDigits) {
    struct Row {
        std::vector<double> values;
        std::vector<std::string> labels;
    };
    // The rows run from plain whole numbers to hard cases. 0.625 is exact in binary, so two digits
    // round the tie to the even 0.62; 1e9 + 1 needs all ten digits to differ from its neighbour;
    // and the last row spans 1.6e308, just within the range of a double.
    const Row rows[] = {
        {{0, 1, 2, 3}, {"0", "1", "2", "3"}},
        {{0, 200.0 / 6, 400.0 / 6, 100}, {"0", "33", "67", "100"}},
        {{0.5, 0.625, 0.75}, {"0.5", "0.62", "0.75"}},
        {{-1, -0.9, -0.8}, {"-1", "-0.9", "-0.8"}},
        {{1000000, 1000100, 1000200}, {"1000000", "1000100", "1000200"}},
        {{0, 1.2e-6, 2.4e-6}, {"0", "1.2e-06", "2.4e-06"}},
        {{1e9, 1e9 + 1, 1e9 + 2}, {"1000000000", "1000000001", "1000000002"}},
        {{-8e307, 0, 8e307}, {"-8e+307", "0", "8e+307"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.labels.back());
        EXPECT_EQ(distinct_labels(row.values), row.labels);
    }
}

TEST(Csv, ReadsBackTheSamplesExactly) {
    // A named object, unlike the temporary in page_of, because the View made from it is used
    // throughout the test.
    const Conflicting_Base base("rules.txt");
    const View input = base.input();
    std::istringstream csv(csv_text(input.surfaces));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position");
    std::size_t point = 0;
    // The number of the row is also the index of the sample, so the CSV must list the points in
    // the grid's own order.
    for (; std::getline(csv, line); ++point) {
        std::istringstream fields(line);
        const Inputs inputs = input.surfaces.grid.inputs_at(point);
        std::string field;
        for (const double expected : inputs) {
            std::getline(fields, field, ',');
            // Equality is exact on purpose: the text must carry enough digits for stod to return
            // the very same double, 17 significant ones at most.
            ASSERT_EQ(std::stod(field), expected) << line;
        }
        std::getline(fields, field);
        const double value = input.surfaces.values.at(point);
        // A NaN is unequal even to itself, so these points are checked by their text instead.
        if (std::isnan(value)) {
            ASSERT_EQ(field, "nan") << line;
        } else {
            ASSERT_EQ(std::stod(field), value) << line;
        }
    }
    // Catches a CSV that stops early, which the loop alone would let pass.
    EXPECT_EQ(point, input.surfaces.values.size());
    // The conflict aggregates DDEF and DOFF into the middle of the range.
    EXPECT_NEAR(input.surfaces.values.front(), 3.0, 1e-9);
}

} // namespace

namespace {

// Thousands of files would outgrow the page: twenty are named, then a count
// of the rest, and no count where none is left.
TEST(Page, NamesTwentyFilesAndCountsTheRest) {
    struct Row {
        int files;
        const char* after_the_twentieth;
    };
    for (const Row& row :
         {Row{20, "</td>"}, Row{21, " (+1 more)</td>"}, Row{25, " (+5 more)</td>"}}) {
        SCOPED_TRACE(row.files);
        // The constructor already adds f0, so the loop starts at 1 and the base ends with
        // row.files files. The added files bring no rules, so the sampled surfaces still hold.
        Conflicting_Base many("f0");
        for (int file = 1; file < row.files; ++file) {
            many.base.add_file("f" + std::to_string(file));
        }
        const std::string page = page_text(many.input());
        // The text after f19 is part of the search, so a twenty-first name or a wrong count fails:
        // 25 files leave 25 - 20 = 5 more.
        EXPECT_NE(page.find("<th>Files</th><td>f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, "
                            "f10, f11, f12, f13, f14, f15, f16, f17, f18, f19" +
                            std::string(row.after_the_twentieth)),
                  std::string::npos);
    }
}

} // namespace

namespace {

// Every situation in conflict, each conclusion in a file of its own with
// more places than are kept, and file names that escaping makes five times
// longer: the page stays within the 2 MiB it promises.
TEST(Page, StaysWithinTwoMebibytesHoweverTheConflictsStand) {
    struct Row {
        const char* name;
        char in_names;
    };
    // One file for each of the seven terms, as the file's index is cast to the conclusion of its
    // rules below.
    const std::size_t files = 7;
    // Each file gives each situation its own conclusion this often.
    const std::size_t times = places_kept + 1;
    for (const Row& row :
         {Row{"quotes_in_names", '\''}, Row{"ampersands_in_names", '&'}}) {
        SCOPED_TRACE(row.name);
        // With no conflicts asked for, the base starts without rules, and the loops below add them
        // all.
        Conflicting_Base base("0" + std::string(100, row.in_names), 0);
        for (std::size_t file = 1; file < files; ++file) {
            base.base.add_file(std::to_string(file) + std::string(100, row.in_names));
        }
        std::int32_t number = 0;
        for (std::size_t file = 0; file < files; ++file) {
            for (std::size_t situation = 0; situation < situation_count; ++situation) {
                for (std::size_t time = 0; time < times; ++time) {
                    const std::uint64_t line = situation * times + time + 1;
                    base.base.add(rule_for(number, situation_at(situation),
                                           static_cast<Term>(file)),
                                  {file, line, number});
                    ++number;
                }
            }
        }
        // The constructor sampled a controller without rules, so the rules and then the surfaces
        // are made anew; otherwise the page would show surfaces where nothing fires.
        base.controller.rules = base.base.distinct_rules();
        base.surfaces = sample_surfaces(base.controller, base.axes);

        const std::string page = page_text(base.input());

        // Makes sure the load is really there, since a page with fewer conflicts could stay small
        // and prove nothing.
        EXPECT_EQ(base.base.conflicting_situations(), situation_count);
        // The limit is 2 * 1048576 = 2097152 bytes, and the page must stay strictly below it.
        EXPECT_LT(page.size(), std::size_t{2} << 20U);
    }
}

} // namespace
