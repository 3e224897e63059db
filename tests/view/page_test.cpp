// The page and the CSV as text: a page that stands alone and escapes what
// comes from outside, and a CSV that reads back exactly.
#include "view/csv.h"
#include "view/page.h"
#include "rules/situation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

namespace {

Membership_Functions terms_over(const Peak_Span& puck) {
    Membership_Functions terms;
    for (std::size_t index = 0; index < variable_count; ++index) {
        const auto variable = static_cast<Variable>(index);
        terms.at(index) =
            spread_terms(variable, index == 0 ? puck : default_span(variable)).value();
    }
    return terms;
}

/// A rule base of one situation, DDEF OWN BEH 1ST, whose rules disagree, in
/// one file, and the controller it makes.
struct Conflicting_Base {
    Rule_Base base;
    Controller controller;
    Surfaces surfaces;

    explicit Conflicting_Base(const std::string& file) {
        base.add_file(file);
        base.add(rule_for(1, situation_at(0), 0), {0, 1, 1});
        base.add(rule_for(2, situation_at(0), 6), {0, 2, 2});
        controller.terms = terms_over({0, 200});
        controller.rules = base.distinct_rules();
        surfaces = sample_surfaces(controller);
    }

    Page_Input input() const {
        return {base,
                {{"Rules read", "2"}, {"Files", "1"}, {"Situations covered", "1 of 252"}},
                conflicts_of(base),
                controller,
                surfaces};
    }
};

std::string page_of(const std::string& file) { return page_text(Conflicting_Base(file).input()); }

TEST(Page, StandsAloneWithoutScript) {
    const std::string page = page_of("rules.txt");
    for (const char* outside :
         {"<script", "src=", "href=", "http:", "https:", "@import", "url(\"", "url('",
          "<link", "<iframe", "<object"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    // The only references are to the page's own patterns and gradient.
    const std::regex reference(R"(url\(([^)]*)\))");
    for (auto match = std::sregex_iterator(page.begin(), page.end(), reference);
         match != std::sregex_iterator(); ++match) {
        EXPECT_EQ((*match)[1].str().front(), '#') << match->str();
    }
}

TEST(Page, EscapesFileNamesWhereverTheyStand) {
    const std::string name = "<b>&\"it's\".txt";
    const std::string page = page_of(name);
    EXPECT_EQ(page.find(name), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    const std::string escaped = "&lt;b&gt;&amp;&quot;it&#39;s&quot;.txt";
    EXPECT_NE(page.find("Files: " + escaped), std::string::npos);
    EXPECT_NE(page.find(escaped + ":2: RULE 2 -&gt; DOFF"), std::string::npos);
}

TEST(Page, HoldsEveryPictureWithATitle) {
    const std::string page = page_of("rules.txt");
    for (const char* title :
         {"Coverage map of the rule base", "Membership functions of Puck_Position",
          "Membership functions of Desired_Position",
          "Control surface, Possession OWN, Game_Score BEH",
          "Control surface, Possession OPP, Game_Score AHE",
          "Colour scale of Desired_Position"}) {
        EXPECT_NE(page.find(std::string("<title>") + title + "</title>"),
                  std::string::npos)
            << title;
    }
    EXPECT_NE(page.find("Situations covered</td><td class='number'>1 of 252"),
              std::string::npos);
    EXPECT_NE(page.find("no rule fires"), std::string::npos);
}

TEST(Csv, ReadsBackTheSamplesExactly) {
    const Conflicting_Base base("rules.txt");
    const Page_Input input = base.input();
    std::istringstream csv(csv_text(input.surfaces));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position");
    std::size_t point = 0;
    for (; std::getline(csv, line); ++point) {
        std::istringstream fields(line);
        const Inputs inputs = input.surfaces.grid.inputs_at(point);
        std::string field;
        for (const double expected : inputs) {
            std::getline(fields, field, ',');
            ASSERT_EQ(std::stod(field), expected) << line;
        }
        std::getline(fields, field);
        const double value = input.surfaces.values.at(point);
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
