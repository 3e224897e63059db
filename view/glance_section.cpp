// The rule base at a glance: the counts rule_check reports, and the coverage
// map, a cell for each of the 252 situations in the colour of the
// Desired_Position its rules give.
#include "view/sections.h"

#include "rules/report.h"
#include "view/drawing.h"
#include "view/legend.h"

namespace {

// Turns the loaded rule base into the page's first section: a table of counts, the coverage map
// and the map's legend. glance_section joins the parts, and coverage_map walks the situations by
// number, with the quotient by rules_per_batch as row and the remainder as column. Map_Layout
// alone turns rows and columns into coordinates, so cells and headings line up because both ask
// it. Cells and legend also share one Term_Colours, which keeps a term's colour the same in both.
std::string counts_table(const std::vector<Count>& counts) {
    std::string text = "<table class='counts'>\n";
    for (const Count& count : counts) {
        text.append("<tr><td>" + std::string(count.label) + "</td><td class='number'>" +
                    count.value + "</td></tr>\n");
    }
    return text + "</table>\n";
}

/// The coverage map's geometry: a row per Puck_Position and Possession, a
/// column per Game_Score and Game_Time, a gap between groups.
struct Map_Layout {
    // Room for the two columns of row headings, which map_headings starts at x 4 and x 50.
    static constexpr double left = 96;
    // Room for the title at baseline 15 and the two heading lines at 32 and 54, which are placed
    // by their distance from here.
    static constexpr double top = 62;
    static constexpr double cell_width = 42;
    static constexpr double cell_height = 18;
    static constexpr double group_gap = 6;

    // The left edge of a column. Each group to its left adds one gap: if Game_Time had three
    // terms, column 4 would lie in group 1, at 96 + 4 * 42 + 6 = 270.
    static double column_x(std::size_t column) {
        const std::size_t per_group = term_count(Variable::Game_Time);
        const std::size_t group = column / per_group;
        return left + static_cast<double>(column) * cell_width +
               static_cast<double>(group) * group_gap;
    }
    // The top edge of a row, worked out like column_x, with the Possession terms forming a group.
    // If there were three of them, row 3 would start group 1 at 62 + 3 * 18 + 6 = 122.
    static double row_y(std::size_t row) {
        const std::size_t per_group = term_count(Variable::Possession);
        const std::size_t group = row / per_group;
        return top + static_cast<double>(row) * cell_height +
               static_cast<double>(group) * group_gap;
    }
};

// Rows count through the Possession terms within each Puck_Position, the order in which
// map_headings labels them.
constexpr std::size_t map_rows =
    term_count(Variable::Puck_Position) * term_count(Variable::Possession);

// The number of conclusions decides the look: none leaves the hatch, one gives the term's colour
// with its name in a readable ink, and more than one gives a white cell with a red outline and an
// exclamation mark.
std::string map_cell(std::size_t row, std::size_t column,
                     const std::vector<Term>& conclusions,
                     const Term_Colours& colours) {
    const double x = Map_Layout::column_x(column);
    const double y = Map_Layout::row_y(row);
    // These starting values are the cell without a rule. Its mark stays empty, so no text element
    // is written for it.
    std::string fill = "url(#no-rule)";
    std::string ink = "#222";
    std::string mark;
    std::string outline = "#fff";
    if (conclusions.size() == 1) {
        // The same fraction picks both the fill and the ink, so the term's name stays readable on
        // its colour.
        const double fraction = colours.fractions.at(conclusions.front());
        fill = viridis(fraction);
        ink = ink_on(fraction);
        mark = term_text(conclusion, conclusions.front());
    } else if (conclusions.size() > 1) {
        // The rules of this situation disagree, so no term's colour is shown. map_legend draws its
        // key with the same fill, outline and mark; change them together.
        fill = "#fff";
        outline = "#c00";
        mark = "!";
    }
    // The box is one unit smaller than its place in the grid, which keeps neighbours apart. The
    // text is therefore centred half a unit left of the middle of the full cell width, and 3.5
    // below the middle brings its baseline to where the letters look centred.
    return "<rect x='" + short_number(x) + "' y='" + short_number(y) + "' width='" +
           short_number(Map_Layout::cell_width - 1) + "' height='" +
           short_number(Map_Layout::cell_height - 1) + "' fill='" + fill +
           "' stroke='" + outline + "'/>" +
           (mark.empty()
                ? ""
                : text_at(x + Map_Layout::cell_width / 2 - 0.5,
                          y + Map_Layout::cell_height / 2 + 3.5, mark,
                          "fill='" + ink + "' font-size='10' text-anchor='middle'" +
                              (mark == "!" ? " font-weight='bold'" : ""))) +
           "\n";
}

// Columns are labelled on two lines above the grid, each Game_Score over its run of Game_Time
// terms. Rows are labelled at the left in the same manner, with Puck_Position before Possession.
std::string map_headings() {
    std::string text =
        text_at(4, Map_Layout::top - 30, "Game_Score", "font-size='10'") +
        text_at(4, Map_Layout::top - 8, "Game_Time", "font-size='10'");
    const std::size_t times = term_count(Variable::Game_Time);
    for (std::size_t score = 0; score < term_count(Variable::Game_Score); ++score) {
        // The middle between the left edge of the group's first column and the right edge of its
        // last. With three Game_Time terms the first group runs from 96 to 180 + 42 = 222, so its
        // heading is centred at 159.
        const double middle =
            (Map_Layout::column_x(score * times) +
             Map_Layout::column_x((score + 1) * times - 1) + Map_Layout::cell_width) /
            2;
        text.append(text_at(middle, Map_Layout::top - 30,
                            term_text(Variable::Game_Score, score),
                            "font-size='11' font-weight='bold' text-anchor='middle'"));
        for (std::size_t time = 0; time < times; ++time) {
            text.append(text_at(
                Map_Layout::column_x(score * times + time) + Map_Layout::cell_width / 2,
                Map_Layout::top - 8, term_text(Variable::Game_Time, time),
                "font-size='10' text-anchor='middle'"));
        }
    }
    const std::size_t possessions = term_count(Variable::Possession);
    for (std::size_t row = 0; row < map_rows; ++row) {
        // The same offset as in map_cell, so that a row's heading shares the baseline of the names
        // in its cells.
        const double y = Map_Layout::row_y(row) + Map_Layout::cell_height / 2 + 3.5;
        // Puck_Position is named only on the first row of its group, while every row names its
        // Possession.
        if (row % possessions == 0) {
            text.append(text_at(4, y,
                                term_text(Variable::Puck_Position, row / possessions),
                                "font-size='11' font-weight='bold'"));
        }
        text.append(text_at(50, y, term_text(Variable::Possession, row % possessions),
                            "font-size='10'"));
    }
    return text;
}

/// Narrow enough to stand whole on a phone: two rows of terms, then the
/// marks, then what the end colours mean.
std::string map_legend(const Controller& controller, const Term_Colours& colours) {
    // All the peaks are labelled together, so that each label has enough digits to tell its term
    // from the next.
    const std::vector<std::string> peaks =
        distinct_labels(peaks_of(controller.terms_of(conclusion)));
    std::vector<Swatch> swatches;
    // The least width of a swatch. The loop widens it to the longest label plus 8, and all
    // swatches share the result so that the rows align.
    double swatch_width = 68;
    for (const Term term : Terms_Of(conclusion)) {
        const double fraction = colours.fractions.at(term);
        swatches.push_back(
            {viridis(fraction), ink_on(fraction),
             std::string(term_text(conclusion, term)) + " " + peaks.at(term)});
        swatch_width =
            std::max(swatch_width, text_width(swatches.back().label, 10) + 8);
    }
    // Four a row, fewer where the labels are long: the legend stands whole
    // on a phone.
    constexpr double phone_width = 388;
    // 380 units are left for swatches: at the least width of 68 five would fit and the limit makes
    // it four, at 100 three fit. A label wider than the whole phone would give 0, which the lower
    // limit turns into 1, as Legend::swatches divides by this number.
    const auto per_row = std::clamp<std::size_t>(
        static_cast<std::size_t>((phone_width - 8) / swatch_width), 1, 4);
    // The extra 8 is the legend's margin of 4 on both sides of a full row.
    Legend legend(static_cast<double>(per_row) * swatch_width + 8,
                  "Legend of the coverage map");
    legend.line("Desired_Position, in its peak's colour on the scale:", 10);
    legend.swatches(swatches, per_row, swatch_width);
    // The boxes repeat what map_cell draws for a situation without a rule and for one whose rules
    // disagree.
    legend.keys({{"fill='url(#no-rule)'", "", "no rule"},
                 {"fill='#fff' stroke='#c00'", "!", "rules disagree"}});
    legend.note("The first and last terms take the scale's end colours, the answers "
                "where only they fire: the centroid never reaches the outer peaks "
                "(see the colour scale of the surfaces).",
                9);
    return legend.svg();
}

/// Wider than a phone: it scrolls sideways, and says so there.
std::string coverage_map(const Rule_Base& base, const Controller& controller,
                         const Colour_Scale& scale) {
    // Worked out once from the controller and the scale, then handed to each cell and to the
    // legend.
    const Term_Colours colours(controller, scale);
    // The lower edge of the last row. The picture is made 6 units taller, so that the outlines at
    // the bottom are not cut.
    const double bottom = Map_Layout::row_y(map_rows - 1) + Map_Layout::cell_height;
    // The right edge of the last column; a row holds rules_per_batch situations.
    const double width =
        Map_Layout::column_x(rules_per_batch - 1) + Map_Layout::cell_width;
    std::string text =
        "<figure class='map'><p class='scroll-cue map-cue'>Scroll sideways for the "
        "whole "
        "map &#8594;</p><div class='scroller scroll'>" +
        svg_start(width, bottom + 6, "Coverage map of the rule base") +
        picture_title(4, "Coverage: the Desired_Position each situation's "
                         "rules give") +
        map_headings();
    // Situation numbers run along a row before moving to the next, so Game_Time changes fastest
    // and Puck_Position slowest. The headings assume this order; a different numbering would put
    // cells under the wrong terms.
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        text.append(map_cell(situation / rules_per_batch, situation % rules_per_batch,
                             base.conclusions(situation), colours));
    }
    // The scrolling box is closed before the legend is added, so the legend stays in place while
    // the map is moved sideways.
    return text + "</svg></div>" + map_legend(controller, colours) + "</figure>\n";
}

} // namespace

// The counts come from the rule base and the view's numbers, whereas the map also needs the
// controller, whose terms give the peaks in the legend, and the scale for the colours.
std::string glance_section(const View& view, const Colour_Scale& scale) {
    return "<section>\n<h2>The rule base at a glance</h2>\n" +
           counts_table(counts_of(view.base, view.numbers)) +
           coverage_map(view.base, view.controller, scale) + "</section>\n";
}
