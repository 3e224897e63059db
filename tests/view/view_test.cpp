// rule_view in-process: the page and the CSV as text, and the viewer's command
// line, statuses and counts.
#include "in_process_run.h"
#include "rules/situation.h"
#include "scratch_folder.h"
#include "view/csv.h"
#include "view/drawing.h"
#include "view/page.h"
#include "view/rule_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

// The page and the CSV as text: a page that stands alone and escapes what
// comes from outside, and a CSV that reads back exactly.
namespace {

// Spreads the first variable, Puck_Position, over one span and the conclusion over the other; the
// rest keep their default spans. With 0 to 200 the seven Puck_Position peaks stand 200 / 6 apart.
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
    // The members build on each other: places in the base point to its files, the controller takes
    // its rules from the base, and the surfaces are samples of the controller.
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
        // Comes before the rules, whose places name this file by its index, 0.
        base.add_file(file);
        for (std::size_t situation = 0; situation < conflicts; ++situation) {
            const std::uint64_t line = 2 * situation;
            base.add(rule_for(1, situation_at(situation), 0), {0, line + 1, 1});
            // Terms 0 and 6 are DDEF and DOFF, the two ends of the output, so their aggregate lies
            // midway between them.
            base.add(rule_for(2, situation_at(situation), 6), {0, line + 2, 2});
        }
        controller.terms = terms_over(puck, desired);
        controller.rules = base.distinct_rules();
        // Sampled once, after the terms and rules are set. A test that adds rules afterwards has
        // to set controller.rules and sample again, as the test of the page's size does.
        surfaces = sample_surfaces(controller, axes);
    }

    // The initialisers follow the order of View's members.
    View input() const { return {base, numbers, controller, surfaces, options, axes}; }
};

std::string page_of(const std::string& file) {
    // The temporary base lives until the whole expression is done, so it is still there while
    // page_text reads the view.
    return page_text(Conflicting_Base(file).input());
}

TEST(Page, StandsAloneWithItsScriptInline) {
    const std::string page = page_of("rules.txt");
    for (const char* outside :
         {"src=", "http:", "https:", "@import", "url(\"", "url('", "<link", "<iframe",
          "<object", "import(", "fetch(", "XMLHttpRequest"}) {
        // The search covers the whole page, so these strings may not appear in its prose or script
        // either.
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    // The only references are to the page's own patterns, gradient and
    // section.
    const std::regex reference(R"((?:url\(|href=')([^)']*))");
    // The captured group is what follows "url(" or "href='" up to the closing quote or bracket. A
    // first character of '#' makes it a reference within the same document.
    for (auto match = std::sregex_iterator(page.begin(), page.end(), reference);
         match != std::sregex_iterator(); ++match) {
        EXPECT_EQ((*match)[1].str().front(), '#') << match->str();
    }
    // Two scripts, both inline: the controller as data, and the code.
    const std::regex script("<script[^>]*>");
    std::vector<std::string> scripts;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), script);
         match != std::sregex_iterator(); ++match) {
        scripts.push_back(match->str());
    }
    // Comparing the full opening tags in page order pins their number, their order and their
    // attributes at once; a third script or an added attribute would fail.
    EXPECT_EQ(scripts,
              (std::vector<std::string>{
                  "<script type='application/json' id='live-data'>", "<script>"}));
}

TEST(Page, EscapesFileNamesWhereverTheyStand) {
    // Holds the five characters that HTML text and attributes need escaped: both angle brackets,
    // the ampersand and both quotes.
    const std::string name = "<b>&\"it's\".txt";
    const std::string page = page_of(name);
    EXPECT_EQ(page.find(name), std::string::npos);
    // A separate check, since the whole name would also be absent if just its quotes were escaped
    // and the tag let through.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    const std::string escaped = "&lt;b&gt;&amp;&quot;it&#39;s&quot;.txt";
    EXPECT_NE(page.find("<th>Files</th><td>" + escaped + "</td>"), std::string::npos);
    // The list of files counts from 1, while the rule base counts from 0.
    EXPECT_NE(page.find("<li value='1'>" + escaped + "</li>"), std::string::npos);
    // In the live section's data too, where no "</" may end its script.
    EXPECT_NE(page.find(R"("files":["\u003cb\u003e\u0026\"it's\".txt"])"),
              std::string::npos);
}

TEST(Page, HoldsEveryPictureWithATitle) {
    const std::string page = page_of("rules.txt");
    // The two surfaces named are the corners of the set: Possession and Game_Score both at their
    // first peak, and both at their last.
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
    // 252 is the product of the numbers of input terms: 7 for Puck_Position, 3 for Possession, 3
    // for Game_Score and 4 for Game_Time.
    EXPECT_NE(page.find("Situations covered</td><td class='number'>1 of 252"),
              std::string::npos);
    // With rules for a single situation, most of the range has no answer, and the page has to say
    // so.
    EXPECT_NE(page.find("no rule fires"), std::string::npos);
}

TEST(Page, PutsTheSurfacesBeforeTheConflictsAndFoldsALongList) {
    struct Row {
        std::size_t conflicts;
        bool folded;
        const char* count;
    };
    // One situation tests the singular wording. Ten and eleven stand on either side of the limit:
    // ten are still listed openly, eleven are folded behind a summary.
    for (const Row& row :
         {Row{1, false, "<p>1 situation has rules that disagree:</p>"},
          Row{10, false, "<p>10 situations have rules that disagree:</p>"},
          Row{11, true,
              "<summary>11 situations have rules that disagree:<span "
              "class='screen-only'> show their rules</span></summary>"}}) {
        SCOPED_TRACE(row.conflicts);
        const std::string page =
            page_text(Conflicting_Base("rules.txt", row.conflicts).input());
        const std::size_t surfaces = page.find("<h2>Control surfaces");
        const std::size_t conflicts = page.find("<h2>Conflicts");
        // These comparisons check the order of the headings. A heading that is not found gives
        // npos, the largest position, and so fails wherever it stands on the left.
        EXPECT_LT(page.find("<h2>The rule base at a glance"), surfaces);
        EXPECT_LT(surfaces, conflicts);
        EXPECT_LT(conflicts, page.find("<h2>Membership functions"));
        // The search starts at the Conflicts heading, so the same words earlier on the page would
        // not count.
        EXPECT_NE(page.find(row.count, conflicts), std::string::npos);
        // Checked both ways: the tag has to be there for a long list, and a short list must leave
        // the page without one.
        EXPECT_EQ(page.find("<details>") != std::string::npos, row.folded);
        // The last conflicting situation must still be written out, so folding hides the list and
        // does not cut it.
        EXPECT_NE(page.find("Conflict in " +
                            situation_terms(situation_at(row.conflicts - 1))),
                  std::string::npos);
    }
}

TEST(Page, MarksTheAnswersTheCentroidReaches) {
    // Only DDEF and DOFF have rules here. With peaks 1 apart, the term at the low end is a right
    // triangle from 0 to 1 whose centroid is 1/3, shown as 0.33; at the high end it is 6 - 1/3,
    // shown as 5.67.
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
    // The seven peaks are (1000600 - 1000000) / 6 = 100 apart, so the loop meets each of them.
    // Labels cut to a few digits would print several of them alike.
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
        // One digit for each of the seven peaks, left to right: 1 for the upper line, 2 for the
        // lower.
        const char* lines;
    };
    // The second row's seven-digit values still fit side by side. The third row's peaks carry a
    // sign and decimals, which makes the labels too wide for one line.
    for (const Row& row : {Row{{0, 6}, "1111111"}, Row{{1000000, 1000600}, "1111111"},
                           Row{{-123456.789, -123450.001}, "1212121"}}) {
        SCOPED_TRACE(row.puck.low);
        const std::string page =
            page_text(Conflicting_Base("rules.txt", 1, row.puck).input());
        // Cuts out the first surface panel alone, from its title to the end of its drawing, so the
        // other panels' values are not counted.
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
            // The regex lets through just the two heights 252 and 262, so a value at another
            // height would leave the string short and fail the comparison.
            lines += (*match)[1] == "252" ? "1" : "2";
        }
        EXPECT_EQ(lines, row.lines);
        // The caption stays 13 below the lowest line of values: 252 + 13 = 265 with one line, 262
        // + 13 = 275 with two.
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
    // The middle row's span staggers under a surface panel but not here, where the values have
    // more room. It takes one more digit before the point to need two lines.
    for (const Row& row :
         {Row{{0, 6}, "1111111"}, Row{{-123456.789, -123450.001}, "1111111"},
          Row{{-1234567.891, -1234560.001}, "1212121"}}) {
        SCOPED_TRACE(row.desired.low);
        const std::string page =
            page_text(Conflicting_Base("rules.txt", 1, {0, 200}, row.desired).input());
        const std::size_t start = page.find("<title>Colour scale of Desired_Position");
        const std::string scale =
            page.substr(start, page.find("</svg>", start) - start);
        const std::regex value("<text x='[-0-9.]+' y='([0-9.]+)' font-size='10' "
                               "text-anchor='middle' fill='#444'>");
        std::string lines;
        std::string first;
        for (auto match = std::sregex_iterator(scale.begin(), scale.end(), value);
             match != std::sregex_iterator(); ++match) {
            // The height of the first value found stands for the upper line. The test therefore
            // fixes which values share a line and not how far below the scale they stand.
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
    // The digits grow until neighbours differ: 33.3 and 66.7 need two, and 1000000001 needs ten.
    // 0.625 is exact in binary, so it is a true tie and rounds to the even digit, 0.62. In the
    // last row the whole width, 1.6e308, is just below the largest double.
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
        // The rows have no names, so the last label tells which one failed.
        SCOPED_TRACE(row.labels.back());
        EXPECT_EQ(distinct_labels(row.values), row.labels);
    }
}

TEST(Csv, ReadsBackTheSamplesExactly) {
    const Conflicting_Base base("rules.txt");
    const View input = base.input();
    std::istringstream csv(csv_text(input.surfaces));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position");
    // Declared outside the loop because the count of lines read is compared with the number of
    // samples at the end, which catches lines that are missing.
    std::size_t point = 0;
    for (; std::getline(csv, line); ++point) {
        std::istringstream fields(line);
        // Line n of the CSV has to be grid point n, so the order of the lines is tested along with
        // their numbers.
        const Inputs inputs = input.surfaces.grid.inputs_at(point);
        std::string field;
        for (const double expected : inputs) {
            std::getline(fields, field, ',');
            // Exact equality on purpose: the text must carry enough digits to give back the same
            // double, which rounding to a few places would not.
            ASSERT_EQ(std::stod(field), expected) << line;
        }
        std::getline(fields, field);
        const double value = input.surfaces.values.at(point);
        // NaN marks a point where no rule fires. It is unequal to itself, so the text is compared
        // instead of the number.
        if (std::isnan(value)) {
            ASSERT_EQ(field, "nan") << line;
        } else {
            ASSERT_EQ(std::stod(field), value) << line;
        }
    }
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
        // What has to follow "f19" directly. For twenty files that is the end of the cell, which
        // rules out a "(+0 more)".
        const char* after_the_twentieth;
    };
    for (const Row& row :
         {Row{20, "</td>"}, Row{21, " (+1 more)</td>"}, Row{25, " (+5 more)</td>"}}) {
        SCOPED_TRACE(row.files);
        Conflicting_Base many("f0");
        // Starts at 1 because the constructor has added "f0". The added files bring no rules, so
        // the surfaces sampled earlier still hold.
        for (int file = 1; file < row.files; ++file) {
            many.base.add_file("f" + std::to_string(file));
        }
        const std::string page = page_text(many.input());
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
    // One file for each of the output's seven terms: the file's index serves below as the term its
    // rules conclude.
    const std::size_t files = 7;
    // Each file gives each situation its own conclusion this often.
    const std::size_t times = places_kept + 1;
    for (const Row& row :
         {Row{"quotes_in_names", '\''}, Row{"ampersands_in_names", '&'}}) {
        SCOPED_TRACE(row.name);
        // Starts with no conflicts, since the loops below add the rules. The leading digit keeps
        // the names apart, as the hundred characters after it are the same in each file.
        Conflicting_Base base("0" + std::string(100, row.in_names), 0);
        for (std::size_t file = 1; file < files; ++file) {
            base.base.add_file(std::to_string(file) + std::string(100, row.in_names));
        }
        // Runs on across files and situations, so no rule number is used twice.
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
        // The constructor sampled a base without rules, so both the controller's rules and the
        // surfaces have to be made again before the page is.
        base.controller.rules = base.base.distinct_rules();
        base.surfaces = sample_surfaces(base.controller, base.axes);

        const std::string page = page_text(base.input());

        // Guards the set-up: if some situations did not conflict, the page would be smaller and
        // the limit would prove less.
        EXPECT_EQ(base.base.conflicting_situations(), situation_count);
        // 2 shifted left by 20 is 2097152 bytes.
        EXPECT_LT(page.size(), std::size_t{2} << 20U);
    }
}

} // namespace

// The viewer in-process: its command line, its statuses and messages, the
// counts and conflict places its page shows, and the choice of page or CSV.
namespace {

// Refusals that show the usage are compared with this to the last character, so a new option of
// the viewer has to be added here in the same place and with the same line breaks.
const std::string usage =
    "usage: rule_view [--across VARIABLE] [--down VARIABLE] [--hold VARIABLE=VALUE]... "
    "[--range VARIABLE=LOW:HIGH]... [--keep first|last] [--clamp] [--default VALUE] "
    "[--format html|csv] [--csv] [-o FILE] FILE...\n"
    "       rule_view --help | --version\n";

// The final newline takes part in the comparisons, so a header with a further column would not
// pass.
const std::string csv_header =
    "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position\n";

// One line of a rule file. The conditions are the same in each call, which lets the number of
// calls decide how often a rule is repeated and the desired term decide whether rules conflict.
std::string rule(int number, const char* desired) {
    return "RULE " + std::to_string(number) +
           ": IF (Puck_Position IS DDEF) AND (Possession IS OWN) AND (Game_Score IS "
           "BEH) AND "
           "(Game_Time IS 1ST) THEN (Desired_Position IS " +
           desired + ");\n";
}

/// Seven rules give DDEF OWN BEH 1ST the conclusion DDEF in "a", one gives it
/// DOFF in "b": more places than a list keeps.
const std::map<std::string, std::string> disagreeing = {
    {"a", rule(1, "DDEF") + rule(2, "DDEF") + rule(3, "DDEF") + rule(4, "DDEF") +
              rule(5, "DDEF") + rule(6, "DDEF") + rule(7, "DDEF")},
    {"b", rule(8, "DOFF")},
    {"bad", rule(1, "DDEF") + "RULE 2: IF\n"},
};

// Hands the same named files to each run, so a test's arguments can speak of "a", "b" and "bad";
// "nope" is the name of none of them.
In_Process_Run view_in(const Scratch_Folder& folder,
                       const std::vector<std::string>& arguments) {
    return run_in_process(rule_view, folder.path(), arguments, disagreeing);
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Rule_View, answers_with_the_status_and_messages_of_every_reader) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    // Status 1 stands for a line that breaks the rule format and 2 for a command or file that
    // cannot be used. Errors in the command line end with the usage, those about files do not. The
    // last row spells the rule file "./a", so comparing the two names as text would not find the
    // clash.
    const Row rows[] = {
        {"a_malformed_line",
         {"a", "bad"},
         1,
         "bad:2: expected \": IF (\" at column 7\n"},
        {"a_missing_file",
         {"a", "nope"},
         2,
         "rule_view: cannot read 'nope': No such file or directory\n"},
        {"a_folder",
         {"a", "--", "."},
         2,
         "rule_view: cannot read '.': Is a directory\n"},
        {"no_file",
         {"--csv"},
         2,
         "rule_view: cannot view: no rule file named\n" + usage},
        {"a_bad_keep",
         {"--keep", "middle", "a"},
         2,
         "rule_view: bad --keep 'middle': keep first or last\n" + usage},
        {"an_ending_of_no_format",
         {"-o", "page.txt", "a"},
         2,
         "rule_view: bad -o 'page.txt': no format has the ending .txt (.html or .htm "
         "for html, .csv for csv)\n" +
             usage},
        {"output_onto_a_rule_file",
         {"-o", "./a", "a"},
         2,
         "rule_view: cannot write './a': it is a rule file being viewed\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;

        const In_Process_Run run = view_in(folder, row.arguments);

        EXPECT_EQ(run.status, row.status);
        // Checked for each row, including those where "a" is readable, so a failed run leaves no
        // part of a page behind.
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, row.errors);
    }
}

TEST(Rule_View, shows_the_base_as_read_and_the_controller_as_kept) {
    const Scratch_Folder folder;

    // Of the conflicting conclusions, keeping the last leaves DOFF from "b", while the run without
    // --keep aggregates DDEF and DOFF.
    const In_Process_Run kept = view_in(folder, {"--keep", "last", "a", "b"});
    const In_Process_Run aggregated = view_in(folder, {"a", "b"});

    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.errors, "");
    for (const char* part :
         {"Rules read</td><td class='number'>8<", "Files</td><td class='number'>2<",
          "Conflicting situations</td><td class='number'>1<",
          "Rules repeated word for word</td><td class='number'>6<",
          "Conflict in DDEF OWN BEH 1ST:", "  1:5: RULE 5 -&gt; DDEF\n",
          "  (+2 more) -&gt; DDEF\n  2:1: RULE 8 -&gt; DOFF\n",
          "<ol class='files'>\n<li value='1'>a</li>\n<li value='2'>b</li>\n</ol>\n",
          "font-weight='bold'>!</text>"}) {
        EXPECT_TRUE(holds(kept.output, part)) << part;
    }
    EXPECT_FALSE(holds(kept.output, "1:6:"));
    // --keep changes the controller, never the account of the rules read.
    EXPECT_NE(kept.output, aggregated.output);
    // The two sections that tell of the rules as read are compared on their own, because the
    // control surfaces between them do change with --keep.
    for (const auto& [start_text, end_text] :
         {std::pair{"<h2>The rule base at a glance", "<h2>Control"},
          std::pair{"<h2>Conflicts", "<h2>Membership"}}) {
        // Copied into strings because a C++17 lambda cannot capture structured bindings.
        const std::string from = start_text;
        const std::string to = end_text;
        const auto part = [&](const std::string& page) {
            const std::size_t start = page.find(from);
            return page.substr(start, page.find(to) - start);
        };
        EXPECT_EQ(part(kept.output), part(aggregated.output)) << from;
    }
}

TEST(Rule_View, refuses_axes_and_holds_that_do_not_fit_with_the_usage) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    };
    // Unless told otherwise, Puck_Position runs across and Game_Time runs down, and the messages
    // tell an axis that was asked for from one that is a default. A hold given before the axis it
    // clashes with is refused too, so the check has to wait until the options are read. "-1e999"
    // is refused as too large for a double, and "inf" as not finite.
    const Row rows[] = {
        {"an_axis_that_is_the_output",
         {"--across", "Desired_Position"},
         "bad --across 'Desired_Position': the inputs are Puck_Position, Possession, "
         "Game_Score or Game_Time"},
        {"an_axis_of_no_variable",
         {"--down=Time"},
         "bad --down 'Time': the inputs are Puck_Position, Possession, Game_Score or "
         "Game_Time"},
        {"an_axis_given_twice",
         {"--across", "Possession", "--across", "Game_Score"},
         "bad --across 'Game_Score': --across is given already as 'Possession'"},
        {"the_default_axis_given_twice",
         {"--across", "Puck_Position", "--across", "Game_Score"},
         "bad --across 'Game_Score': --across is given already as 'Puck_Position'"},
        {"one_input_on_both_axes",
         {"--down", "Possession", "--across", "Possession"},
         "bad --down 'Possession': Possession runs across already"},
        {"the_default_across_named_down",
         {"--down", "Puck_Position"},
         "bad --down 'Puck_Position': Puck_Position runs across unless --across names "
         "another input"},
        {"the_default_down_named_across",
         {"--across", "Game_Time"},
         "bad --across 'Game_Time': Game_Time runs down unless --down names another "
         "input"},
        {"a_hold_on_the_default_axis",
         {"--hold", "Game_Time=END"},
         "bad --hold 'Game_Time=END': Game_Time runs down; hold Possession or "
         "Game_Score"},
        {"a_hold_on_an_axis_named_after_it",
         {"--hold", "Possession=1", "--across", "Possession"},
         "bad --hold 'Possession=1': Possession runs across; hold Puck_Position or "
         "Game_Score"},
        {"a_hold_given_twice",
         {"--hold", "Possession=OWN", "--hold", "Possession=OPP"},
         "bad --hold 'Possession=OPP': Possession is held already"},
        {"a_term_of_another_variable",
         {"--hold", "Game_Score=1ST"},
         "bad --hold 'Game_Score=1ST': '1ST' is neither a number nor a term of "
         "Game_Score "
         "(BEH, TIE or AHE)"},
        {"a_value_that_is_not_finite",
         {"--hold", "Possession=inf"},
         "bad --hold 'Possession=inf': 'inf' is not finite"},
        {"a_value_out_of_range",
         {"--hold", "Possession=-1e999"},
         "bad --hold 'Possession=-1e999': '-1e999' is out of range (the largest is "
         "1.7976931348623157e+308)"},
        {"a_hold_without_a_value",
         {"--hold", "Possession"},
         "bad --hold 'Possession': expected VARIABLE=VALUE"},
        {"an_ending_of_the_other_format",
         {"--csv"},
         "bad -o 'page.html': .html is html's ending, and the format asked for is csv "
         "(.html or .htm for html, .csv for csv)"},
        {"two_formats",
         {"--csv", "--format=html"},
         "bad --format 'html': the format csv is chosen already"},
        {"a_format_then_another_by_its_flag",
         {"--format", "html", "--csv"},
         "bad option '--csv': the format html is chosen already"},
        {"a_format_of_no_row",
         {"--format", "svg"},
         "bad --format 'svg': the formats are html and csv"},
        {"a_hold_of_the_output",
         {"--hold", "Desired_Position=DOFF"},
         "bad --hold 'Desired_Position=DOFF': the inputs are Puck_Position, "
         "Possession, "
         "Game_Score or Game_Time"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        std::vector<std::string> arguments = row.arguments;
        // The ending completes each row to a command that names an output and a file, so the
        // refusal comes from the row's own options. "page.html" also serves the row that asks for
        // CSV against the html ending.
        arguments.insert(arguments.end(), {"-o", "page.html", "a"});

        const In_Process_Run run = view_in(folder, arguments);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "rule_view: " + row.message + "\n" + usage);
        // A refused command must not have created the output file, not even an empty one.
        EXPECT_FALSE(read_file(folder.path() / "page.html").has_value());
    }
}

/// The CSV's lines after its header, each split at its commas.
std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    // Skips the header by starting after the first newline. An empty text gives no rows. The
    // lines, the last included, must end in a newline.
    std::size_t start = csv.find('\n') + 1;
    while (start < csv.size()) {
        const std::size_t end = csv.find('\n', start);
        std::vector<std::string> fields;
        // Runs while field <= end, so that an empty last field counts too: "a," gives "a" and "".
        // In "5,0.1" the newline is at 5: the first field ends at 1, the second runs from 2 to 5,
        // and 6 ends the loop.
        for (std::size_t field = start; field <= end;) {
            // The smaller of the two positions stops the last field at its own line's end instead
            // of at a comma in the next line.
            const std::size_t comma = std::min(csv.find(',', field), end);
            fields.push_back(csv.substr(field, comma - field));
            field = comma + 1;
        }
        rows.push_back(fields);
        start = end + 1;
    }
    return rows;
}

TEST(Rule_View, steps_the_chosen_axes_and_holds_the_rest) {
    const Scratch_Folder folder;

    // Possession across, Game_Score down; Puck_Position at SOFF's peak and
    // Game_Time at 2.5, between two peaks.
    const In_Process_Run run =
        view_in(folder, {"--csv", "--across", "Possession", "--down=Game_Score",
                         "--hold", "Puck_Position=SOFF", "--hold=Game_Time=2.5", "a"});

    // Asserted first, so that a refused run shows its message and not a wrong number of rows.
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.substr(0, csv_header.size()), csv_header);
    const std::vector<std::vector<std::string>> rows = csv_rows(run.output);
    // Twenty-one steps of Possession across, twenty-one of Game_Score down.
    ASSERT_EQ(rows.size(), 21U * 21U);
    // The held inputs keep their own columns and repeat one value in each row. SOFF is the sixth
    // Puck_Position term, and counting from 0 it peaks at 5.
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 5U);
        ASSERT_EQ(row[0], "5");
        ASSERT_EQ(row[3], "2.5");
    }
    // The across input moves fastest: row 1 is one step across, and row 21, after the 21 values
    // from 0 to 2, is the first step down. The step is 0.1, ten to each gap between peaks.
    EXPECT_EQ(rows[1][1], "0.1");
    EXPECT_EQ(rows[1][2], "0");
    EXPECT_EQ(rows[21][1], "0");
    EXPECT_EQ(rows[21][2], "0.1");
    EXPECT_EQ(rows.back()[1], "2");
    EXPECT_EQ(rows.back()[2], "2");
}

TEST(Rule_View, holds_an_input_at_the_number_or_the_peak_asked_for) {
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::size_t column; ///< the held input's, in rule order
        const char* held;
    };
    // A term is held at the peak its range gives it: 10 to 20 puts the three Possession peaks at
    // 10, 15 and 20, so NEU is 15, and -1 to 1 puts AHE at 1. The row with two ranges shows that
    // the range of Possession leaves Game_Score's peaks alone.
    const Row rows[] = {
        {"a_number", {"--hold", "Possession=0.25"}, 1, "0.25"},
        {"a_term_at_its_peak", {"--hold", "Game_Score=AHE"}, 2, "2"},
        {"a_term_where_its_range_puts_its_peak",
         {"--range", "Possession=10:20", "--hold", "Possession=NEU"},
         1,
         "15"},
        {"a_term_under_another_range",
         {"--range", "Game_Score=-1:1", "--range", "Possession=10:20", "--hold",
          "Game_Score=AHE"},
         2,
         "1"},
        // Given again alike, an option changes nothing.
        {"each_option_again_alike",
         {"--range", "Possession=10:20", "--hold", "Possession=NEU", "--csv",
          "--range=Possession=10:20", "--hold", "Possession=NEU", "--keep", "last",
          "--keep", "last"},
         1,
         "15"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        std::vector<std::string> arguments = row.options;
        arguments.insert(arguments.end(), {"--csv", "a"});

        const In_Process_Run run = view_in(folder, arguments);

        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<std::vector<std::string>> rows_read = csv_rows(run.output);
        // Without rows the loop below would pass and prove nothing.
        ASSERT_FALSE(rows_read.empty());
        for (const std::vector<std::string>& point : rows_read) {
            // Compared as text, so the number's written form counts as well: "15" and not "15.0".
            ASSERT_EQ(point.at(row.column), row.held);
        }
    }
}

TEST(Rule_View, says_on_the_page_how_it_was_made) {
    const Scratch_Folder folder;

    const In_Process_Run run =
        view_in(folder, {"--keep", "first", "--range", "Game_Time=0:60", "--across",
                         "Game_Score", "--hold", "Possession=NEU", "--hold",
                         "Puck_Position=2.25", "--clamp", "--default", "0", "a", "b"});
    // A run with no options, whose page has to name the default for each choice instead of leaving
    // it out.
    const In_Process_Run plain = view_in(folder, {"a"});

    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string& page = run.output;
    for (const char* part :
         {"<th>Conflicts</th><td>no <code>--keep</code>", "<th>Ranges</th><td>none",
          "<th>Answers</th><td>no <code>--clamp</code>: an input beyond its range is "
          "measured as it stands; no <code>--default</code>: where no rule fires, no "
          "answer",
          "<code>--across Puck_Position</code>, <code>--down Game_Time</code>; "
          "Possession at "
          "each of its peaks, a panel each; Game_Score at each of its peaks, a panel "
          "each"}) {
        EXPECT_TRUE(holds(plain.output, part)) << part;
    }
    // The account of how the page was made has to stand above this first section. A part that is
    // not found gives npos, which is below no position, so its absence fails the same check.
    const std::size_t glance = page.find("<h2>The rule base at a glance");
    const std::string made_by =
        std::string("<th>Made by</th><td>rule_view ") + SUITE_VERSION + "</td>";
    // Taken as a C string so that the elements in the braces have one type; made_by has to outlive
    // the loop for it.
    for (const std::string part :
         {made_by.c_str(), "<th>Files</th><td>a, b</td>", "<code>--keep first</code>",
          "<code>--range Game_Time=0:60</code>",
          "<code>--across Game_Score</code>, <code>--down Game_Time</code>",
          "Puck_Position held at 2.25 (<code>--hold</code>)",
          "Possession held at NEU = 1 (<code>--hold</code>)",
          "<code>--clamp</code>: an input beyond its range is taken at its nearest end",
          "<code>--default 0</code>: where no rule fires, the answer is 0"}) {
        const std::size_t at = page.find(part);
        EXPECT_LT(at, glance) << part;
    }
    // One panel, naming the values it holds; Game_Time's ticks at its
    // peaks in minutes.
    EXPECT_TRUE(holds(page,
                      "<title>Control surface, Puck_Position 2.25 (held), Possession "
                      "NEU = 1 (held)</title>"));
    // Two inputs run along the axes and the other two are held, which leaves none to spread over
    // several panels. The second search starts one past the first title and must find no other.
    EXPECT_EQ(
        page.find("<title>Control surface", page.find("<title>Control surface") + 1),
        std::string::npos);
    // 0 to 60 puts the four Game_Time peaks at 0, 20, 40 and 60, so the third is 40.
    EXPECT_TRUE(holds(page, "3RD <tspan fill='#444'>40</tspan>"));
}

TEST(Rule_View, names_every_range_in_how_it_was_made_in_rule_order) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string ranges;
    };
    // The last row gives the ranges in the opposite order to the one expected, so the page has to
    // sort them by variable.
    const Row rows[] = {
        {"none", {}, "none: term <i>k</i> of every variable peaks at <i>k</i>"},
        {"one",
         {"--range", "Game_Time=0:60"},
         "<code>--range Game_Time=0:60</code>; the others' term <i>k</i> peaks at "
         "<i>k</i>"},
        {"two_given_out_of_order",
         {"--range", "Game_Time=0:60", "--range", "Puck_Position=-0.5:200"},
         "<code>--range Puck_Position=-0.5:200</code>, <code>--range "
         "Game_Time=0:60</code>; the others' term <i>k</i> peaks at <i>k</i>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scratch_Folder folder;
        std::vector<std::string> arguments = row.arguments;
        arguments.emplace_back("a");

        const In_Process_Run run = view_in(folder, arguments);

        ASSERT_EQ(run.status, 0) << run.errors;
        // Matches the cell from its heading to its end, so neither a further range nor a leftover
        // "none" could hide in it.
        EXPECT_TRUE(holds(run.output, "<th>Ranges</th><td>" + row.ranges + "</td>"));
    }
}

/// The CSV's answers, its last column, in order.
std::vector<std::string> answers_of(const std::string& csv) {
    std::vector<std::string> answers;
    for (const std::vector<std::string>& row : csv_rows(csv)) {
        // csv_rows puts at least one field into each row, so there is a last one to take.
        answers.push_back(row.back());
    }
    return answers;
}

TEST(Rule_View, evaluates_its_surfaces_with_the_clamp_and_the_default_asked_for) {
    const Scratch_Folder folder;
    // Takes the options by value because it adds the shared ending to them. Game_Score stays free
    // unless the options hold it, and so it brings one panel for each of its three peaks.
    const auto answers = [&](std::vector<std::string> options) {
        options.insert(options.end(), {"--across", "Possession", "--csv", "a"});
        const In_Process_Run run = view_in(folder, options);
        EXPECT_EQ(run.errors, "");
        return answers_of(run.output);
    };
    // 0 is the low end of Puck_Position's default range and the peak of DDEF, the term that the
    // rules in "a" ask for. -3 lies outside that range.
    const std::vector<std::string> at_the_end = answers({"--hold", "Puck_Position=0"});
    const std::vector<std::string> beyond = answers({"--hold", "Puck_Position=-3"});
    const std::vector<std::string> clamped_rows =
        answers({"--hold", "Puck_Position=-3", "--clamp"});
    std::vector<std::string> defaulted =
        answers({"--hold=Puck_Position=0", "--default=0"});

    // Possession across, Game_Time down, a panel for each Game_Score. Beyond
    // the range no term holds, so no rule fires; clamped, the input counts
    // as at the range's end.
    ASSERT_EQ(at_the_end.size(), 21U * 31U * 3U);
    // 21 * 31 * 3 = 1953 points: Possession has two gaps of ten steps and Game_Time three, each
    // with one closing point.
    EXPECT_EQ(std::count(beyond.begin(), beyond.end(), "nan"), 21 * 31 * 3);
    // Makes sure that some rule does fire at the end of the range. Otherwise the clamped run could
    // match it with no answers at all.
    EXPECT_NE(std::count(at_the_end.begin(), at_the_end.end(), "nan"), 21 * 31 * 3);
    EXPECT_EQ(clamped_rows, at_the_end);
    ASSERT_EQ(defaulted.size(), at_the_end.size());
    EXPECT_EQ(std::count(defaulted.begin(), defaulted.end(), "nan"), 0);
    // The default may fill only the points without an answer; where a rule fires, the text has to
    // stay as it was. "a" asks for OWN, so points at the far end of Possession have no rule and do
    // test the filling.
    for (std::size_t point = 0; point < at_the_end.size(); ++point) {
        ASSERT_EQ(defaulted[point],
                  at_the_end[point] == "nan" ? "0" : at_the_end[point])
            << point;
    }
}

TEST(Rule_View, writes_the_csv_when_asked_or_when_the_file_is_named_so) {
    const Scratch_Folder folder;

    const In_Process_Run asked = view_in(folder, {"--csv", "a"});
    // The two ways of asking for CSV agree here, and asking for the same format twice is accepted.
    const In_Process_Run asked_twice = view_in(folder, {"--format=csv", "--csv", "a"});
    // No format is named, so the ending decides: .csv gives the CSV and .htm below gives the page.
    const In_Process_Run named = view_in(folder, {"-o", "surfaces.csv", "a"});
    const In_Process_Run page = view_in(folder, {"-o", "page.htm", "a"});

    EXPECT_EQ(asked.status + asked_twice.status + named.status + page.status, 0);
    EXPECT_EQ(asked.output.substr(0, csv_header.size()), csv_header);
    EXPECT_EQ(asked_twice.output, asked.output);
    EXPECT_EQ(named.output, "");
    // The file holds the same bytes that the other run printed, header included. A file that was
    // not written would not compare equal.
    EXPECT_EQ(read_file(folder.path() / "surfaces.csv"), asked.output);
    EXPECT_EQ(read_file(folder.path() / "page.htm").value_or("").substr(0, 15),
              "<!DOCTYPE html>");
}

} // namespace
