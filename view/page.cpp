// The page, written as text in one pass. The surfaces share one colour
// scale, viridis, which readers with any common colour-vision deficiency
// can follow, printed in grey too; where no rule fires is hatched grey,
// never a colour of the scale. A surface panel draws each run of cells of
// one colour in a row as one path with its values as a title, which keeps a
// full page under two megabytes.
#include "view/page.h"

#include "console/number_text.h"
#include "console/version.h"
#include "rules/situation.h"
#include "view/drawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace {

/// How many colours the surfaces are drawn in: more than the eye parts.
constexpr std::size_t colour_levels = 64;

/// The answers the controller can give, which the colour scale spans: the
/// centroid of the first output term alone to that of the last, since the
/// centroid never reaches the outer peaks.
struct Colour_Scale {
    double low;
    double high;

    double fraction(double value) const {
        return std::clamp((value - low) / (high - low), 0.0, 1.0);
    }
};

double answer_alone(const Controller& controller, Term term) {
    const Controller alone{controller.terms, {rule_for(0, situation_at(0), term)}};
    Inputs at{};
    for (std::size_t place = 0; place < premises.size(); ++place) {
        at.at(place) = controller.lowest(premises.at(place));
    }
    return Evaluator(alone).evaluate(at);
}

Colour_Scale colour_scale(const Controller& controller) {
    const Colour_Scale reached{
        answer_alone(controller, 0),
        answer_alone(controller, static_cast<Term>(term_count(conclusion) - 1))};
    return reached.low < reached.high ? reached
                                      : Colour_Scale{controller.lowest(conclusion),
                                                     controller.highest(conclusion)};
}

/// Where a Desired_Position term's peak lies on the scale.
double term_fraction(const Controller& controller, const Colour_Scale& scale,
                     Term term) {
    return scale.fraction(controller.terms_of(conclusion).at(term).peak);
}

/// A value as the page names it: the term whose peak it is, with the peak.
std::string value_named(const Controller& controller, Variable variable, double value,
                        const std::string& label) {
    const std::vector<Triangle>& terms = controller.terms_of(variable);
    for (std::size_t term = 0; term < terms.size(); ++term) {
        if (terms[term].peak == value) {
            return std::string(term_text(variable, static_cast<Term>(term))) + " = " +
                   label;
        }
    }
    return label;
}

std::vector<double> peaks_of(const Controller& controller, Variable variable) {
    std::vector<double> peaks;
    for (const Triangle& term : controller.terms_of(variable)) {
        peaks.push_back(term.peak);
    }
    return peaks;
}

constexpr std::string_view style = R"(
table.made { border-collapse: collapse; font-size: 0.9em; }
table.made th { text-align: left; font-weight: normal; color: #555;
                padding: 0.1em 1em 0.1em 0; vertical-align: top; white-space: nowrap; }
table.made td { padding: 0.1em 0; overflow-wrap: anywhere; }
code { font-size: 0.95em; }
.scroller { overflow-x: auto;
  background: linear-gradient(to right, #fff 30%, rgba(255,255,255,0)) left / 2em 100%,
    linear-gradient(to left, #fff 30%, rgba(255,255,255,0)) right / 2em 100%,
    radial-gradient(farthest-side at 0 50%, rgba(0,0,0,0.3), rgba(0,0,0,0)) left / 1em 100%,
    radial-gradient(farthest-side at 100% 50%, rgba(0,0,0,0.3), rgba(0,0,0,0)) right / 1em 100%;
  background-repeat: no-repeat;
  background-attachment: local, local, scroll, scroll; }
.scroll-cue { display: none; margin: 0.2em 0; font-size: 0.85em; color: #555; }
.matrix { display: grid; gap: 0.5em; min-width: min-content; }
.panel-row { display: grid; gap: 0.5em 1em;
             grid-template-columns: repeat(var(--columns), minmax(15em, 1fr)); }
.panel-row figure { margin: 0; }
details summary { cursor: pointer; font-weight: bold; margin: 0.5em 0; }
body { font-family: system-ui, sans-serif; color: #222; background: #fff;
       margin: 0 auto; padding: 1em; max-width: 72em; line-height: 1.4; }
h1 { font-size: 1.5em; margin: 0.2em 0; }
h2 { font-size: 1.2em; border-bottom: 1px solid #ccc; margin-top: 1.6em; }
table.counts { border-collapse: collapse; }
table.counts td { padding: 0.1em 0.8em 0.1em 0; }
table.counts td.number { text-align: right; font-variant-numeric: tabular-nums;
                         white-space: nowrap; }
figure { margin: 0.8em 0; break-inside: avoid; page-break-inside: avoid; }
svg { max-width: 100%; height: auto; font-family: system-ui, sans-serif; }
.pictures { display: grid; gap: 0.5em 1.5em;
            grid-template-columns: repeat(auto-fill, minmax(19em, 1fr)); }
.pictures figure { margin: 0; }
.scroll svg { min-width: 560px; }
pre { white-space: pre-wrap; overflow-wrap: anywhere; background: #f6f6f6;
      padding: 0.5em; font-size: 0.9em; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  section { break-before: auto; }
  h2, h3 { break-after: avoid; }
  .scroller { overflow: visible; background: none; }
  .scroll-cue { display: none !important; }
  .scroll svg { min-width: 0; }
  .matrix { min-width: 0; }
  .panel-row { grid-template-columns: repeat(var(--columns), minmax(0, 1fr));
               break-inside: avoid; page-break-inside: avoid; }
}
)";

// The rule base at a glance.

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
    static constexpr double left = 96;
    static constexpr double top = 62;
    static constexpr double cell_width = 42;
    static constexpr double cell_height = 18;
    static constexpr double group_gap = 6;

    static double column_x(std::size_t column) {
        const std::size_t per_group = term_count(Variable::Game_Time);
        const std::size_t group = column / per_group;
        return left + static_cast<double>(column) * cell_width +
               static_cast<double>(group) * group_gap;
    }
    static double row_y(std::size_t row) {
        const std::size_t per_group = term_count(Variable::Possession);
        const std::size_t group = row / per_group;
        return top + static_cast<double>(row) * cell_height +
               static_cast<double>(group) * group_gap;
    }
};

constexpr std::size_t map_rows =
    term_count(Variable::Puck_Position) * term_count(Variable::Possession);

/// The coverage map's colours: each term at its peak's place on the scale.
struct Term_Colours {
    std::vector<double> fractions;

    Term_Colours(const Controller& controller, const Colour_Scale& scale) {
        for (const Term term : Terms_Of(conclusion)) {
            fractions.push_back(term_fraction(controller, scale, term));
        }
    }
};

std::string map_cell(std::size_t row, std::size_t column,
                     const std::vector<Term>& conclusions,
                     const Term_Colours& colours) {
    const double x = Map_Layout::column_x(column);
    const double y = Map_Layout::row_y(row);
    std::string fill = "url(#no-rule)";
    std::string ink = "#222";
    std::string mark;
    std::string outline = "#fff";
    if (conclusions.size() == 1) {
        const double fraction = colours.fractions.at(conclusions.front());
        fill = viridis(fraction);
        ink = ink_on(fraction);
        mark = term_text(conclusion, conclusions.front());
    } else if (conclusions.size() > 1) {
        fill = "#fff";
        outline = "#c00";
        mark = "!";
    }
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

std::string map_headings() {
    std::string text =
        text_at(4, Map_Layout::top - 30, "Game_Score", "font-size='10'") +
        text_at(4, Map_Layout::top - 8, "Game_Time", "font-size='10'");
    const std::size_t times = term_count(Variable::Game_Time);
    for (std::size_t score = 0; score < term_count(Variable::Game_Score); ++score) {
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
        const double y = Map_Layout::row_y(row) + Map_Layout::cell_height / 2 + 3.5;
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
    constexpr double swatch = 68;
    constexpr std::size_t per_row = 4;
    const std::vector<std::string> peaks =
        distinct_labels(peaks_of(controller, conclusion));
    std::string text =
        svg_start(per_row * swatch + 8, 150, "Legend of the coverage map") +
        text_at(4, 12, "Desired_Position, in its peak's colour on the scale:",
                "font-size='10'");
    for (const Term term : Terms_Of(conclusion)) {
        // Swatches fill a row before the next row starts.
        const std::size_t row = term / per_row;
        const double x = 4 + static_cast<double>(term % per_row) * swatch;
        const double y = 20 + static_cast<double>(row) * 24;
        const double fraction = colours.fractions.at(term);
        text.append(
            "<rect x='" + short_number(x) + "' y='" + short_number(y) + "' width='" +
            short_number(swatch - 3) + "' height='20' fill='" + viridis(fraction) +
            "'/>" +
            text_at(x + swatch / 2 - 1.5, y + 14,
                    std::string(term_text(conclusion, term)) + " " + peaks.at(term),
                    "fill='" + std::string(ink_on(fraction)) +
                        "' font-size='10' text-anchor='middle'"));
    }
    return text + "<rect x='4' y='72' width='30' height='17' fill='url(#no-rule)'/>" +
           text_at(38, 85, "no rule", "font-size='10'") +
           "<rect x='110' y='72' width='30' height='17' fill='#fff' stroke='#c00'/>" +
           text_at(125, 85, "!",
                   "font-size='10' font-weight='bold' text-anchor='middle'") +
           text_at(144, 85, "rules disagree", "font-size='10'") +
           text_at(4, 106, "The first and last terms take the scale's end",
                   "font-size='9'") +
           text_at(4, 118, "colours, the answers where only they fire: the",
                   "font-size='9'") +
           text_at(4, 130, "centroid never reaches the outer peaks (see the",
                   "font-size='9'") +
           text_at(4, 142, "colour scale of the surfaces).", "font-size='9'") +
           "</svg>";
}

/// Wider than a phone: it scrolls sideways, and says so there.
std::string coverage_map(const Rule_Base& base, const Controller& controller,
                         const Colour_Scale& scale) {
    const Term_Colours colours(controller, scale);
    const double bottom = Map_Layout::row_y(map_rows - 1) + Map_Layout::cell_height;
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
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        text.append(map_cell(situation / rules_per_batch, situation % rules_per_batch,
                             base.conclusions(situation), colours));
    }
    return text + "</svg></div>" + map_legend(controller, colours) + "</figure>\n";
}

/// More conflicts than this are folded away, so that a long list does not
/// bury the membership functions after it.
constexpr std::size_t conflicts_shown_open = 10;

/// Each conflict as rule_check lists it, its heading set apart from its
/// rules' places.
std::string conflict_list(const Rule_Base& base,
                          const std::vector<Conflict>& conflicts) {
    std::string text = "<pre>";
    for (const Conflict& conflict : conflicts) {
        text.append(&conflict == &conflicts.front() ? "" : "\n")
            .append("<strong>Conflict in " +
                    situation_terms(situation_at(conflict.situation)) + ":</strong>\n");
        for (const Given_Conclusion& given : conflict.conclusions) {
            const std::string said =
                " -&gt; " + std::string(term_text(conclusion, given.term));
            for (const Rule_Place& place : given.uses.places) {
                text.append("  " + escaped_for_html(base.place_text(place)) +
                            ": RULE " + std::to_string(place.number) + said + "\n");
            }
            if (const std::string more = more_places(given.uses); !more.empty()) {
                text.append("  ").append(more).append(said).append("\n");
            }
        }
    }
    return text + "</pre>\n";
}

// The membership functions.

/// A plot's frame: the variable's range across, membership 0 to 1 up.
struct Plot_Frame {
    double low;
    double high;
    static constexpr double left = 34;
    static constexpr double width = 300;
    static constexpr double top = 44;
    static constexpr double height = 70;

    double x(double value) const { return left + (value - low) / (high - low) * width; }
    static double y(double degree) { return top + (1 - degree) * height; }
};

/// The triangle's outline within the range, as polyline points.
std::string clipped_outline(const Triangle& triangle, const Plot_Frame& frame) {
    const std::array<std::pair<double, double>, 3> corners = {
        {{triangle.left_foot, 0.0}, {triangle.peak, 1.0}, {triangle.right_foot, 0.0}}};
    std::vector<std::pair<double, double>> points;
    for (std::size_t side = 0; side + 1 < corners.size(); ++side) {
        const std::pair<double, double> start = corners.at(side);
        const std::pair<double, double> end = corners.at(side + 1);
        const double from = std::max(start.first, frame.low);
        const double to = std::min(end.first, frame.high);
        if (from > to) {
            continue;
        }
        const auto at = [&](double x) {
            return start.second + (end.second - start.second) * (x - start.first) /
                                      (end.first - start.first);
        };
        points.emplace_back(from, at(from));
        points.emplace_back(to, at(to));
    }
    std::string text;
    for (const auto& [x, degree] : points) {
        text.append(short_number(frame.x(x)) + "," +
                    short_number(Plot_Frame::y(degree)) + " ");
    }
    return text;
}

std::string membership_plot(Variable variable, const std::vector<Triangle>& terms,
                            const Term_Colours& colours) {
    const Plot_Frame frame{terms.front().peak, terms.back().peak};
    const std::string name(variable_name(variable));
    std::vector<double> peaks;
    peaks.reserve(terms.size());
    for (const Triangle& term : terms) {
        peaks.push_back(term.peak);
    }
    const std::vector<std::string> labels = distinct_labels(peaks);
    const double right = std::max(24.0, text_width(labels.back(), 9) / 2 + 4);
    std::string text = "<figure>" +
                       svg_start(Plot_Frame::left + Plot_Frame::width + right,
                                 Plot_Frame::top + Plot_Frame::height + 26,
                                 "Membership functions of " + name) +
                       picture_title(4, name);
    const double base = Plot_Frame::y(0);
    text.append("<line x1='" + short_number(Plot_Frame::left) + "' y1='" +
                short_number(base) + "' x2='" +
                short_number(Plot_Frame::left + Plot_Frame::width) + "' y2='" +
                short_number(base) + "' stroke='#888'/>" +
                text_at(Plot_Frame::left - 6, base + 4, "0",
                        "font-size='9' text-anchor='end'") +
                text_at(Plot_Frame::left - 6, Plot_Frame::y(1) + 4, "1",
                        "font-size='9' text-anchor='end'"));
    for (std::size_t term = 0; term < terms.size(); ++term) {
        const bool output = variable == conclusion;
        const std::string fill =
            output ? viridis(colours.fractions.at(term)) + "' fill-opacity='0.45"
                   : "none";
        const double peak = frame.x(terms[term].peak);
        text.append("<polyline points='" + clipped_outline(terms[term], frame) +
                    "' fill='" + fill + "' stroke='#1f3b5a' stroke-width='1.5'/>" +
                    text_at(peak, Plot_Frame::y(1) - 5, term_text(variable, term),
                            "font-size='10' text-anchor='middle'") +
                    "<line x1='" + short_number(peak) + "' y1='" + short_number(base) +
                    "' x2='" + short_number(peak) + "' y2='" + short_number(base + 4) +
                    "' stroke='#888'/>" +
                    text_at(peak, base + 15, labels.at(term),
                            "font-size='9' text-anchor='middle'"));
    }
    return text + "</svg></figure>\n";
}

// The control surfaces.

/// Where a surface's inputs stand: the two axes, and the two inputs whose
/// values make the panels, slowest first.
struct Panel_Inputs {
    Variable across;
    Variable down;
    std::array<Variable, 2> panels;
};

Panel_Inputs panel_inputs(const Surface_Grid& grid) {
    return {premises.at(grid.order[3]),
            premises.at(grid.order[2]),
            {premises.at(grid.order[0]), premises.at(grid.order[1])}};
}

/// Answers with digits enough to show a hundredth of the gap between
/// neighbouring output peaks.
int answer_digits(const Controller& controller) {
    const std::vector<Triangle>& terms = controller.terms_of(conclusion);
    const double magnitude =
        std::max(std::fabs(terms.front().peak), std::fabs(terms.back().peak));
    const double gap = terms[1].peak - terms[0].peak;
    return std::clamp(3 + static_cast<int>(std::ceil(std::log10(magnitude / gap + 1))),
                      4, 17);
}

/// Everything every panel shares: the scale, the labels and the geometry,
/// its margins wide enough for the labels.
struct Surface_Drawing {
    static constexpr double cell_width = 5;
    static constexpr double cell_height = 6;
    static constexpr double top = 44;
    static constexpr double tick_font = 9;

    const Page_Input& input;
    Colour_Scale scale;
    Panel_Inputs inputs;
    /// The labels of every step of each axis, and of its peaks.
    std::vector<std::string> across_steps;
    std::vector<std::string> down_steps;
    std::vector<std::string> across_peaks;
    std::vector<std::string> down_peaks;
    int digits;
    double left = 0;
    double right = 0;
    /// Whether the across axis's values take two lines, every other one
    /// lower, where side by side they would run into each other.
    bool staggered = false;

    Surface_Drawing(const Page_Input& page, const Colour_Scale& colours)
        : input(page), scale(colours), inputs(panel_inputs(page.surfaces.grid)),
          across_steps(distinct_labels(page.surfaces.grid.across())),
          down_steps(distinct_labels(page.surfaces.grid.down())),
          across_peaks(distinct_labels(peaks_of(page.controller, inputs.across))),
          down_peaks(distinct_labels(peaks_of(page.controller, inputs.down))),
          digits(answer_digits(page.controller)) {
        double widest_down = 0;
        for (const Term term : Terms_Of(inputs.down)) {
            widest_down =
                std::max({widest_down, text_width(down_peaks.at(term), tick_font),
                          text_width(term_text(inputs.down, term), tick_font)});
        }
        left = std::max(40.0, widest_down + 8);
        double widest_across = 0;
        for (const std::string& label : across_peaks) {
            widest_across = std::max(widest_across, text_width(label, tick_font));
        }
        staggered = widest_across + 4 > steps_between_peaks * cell_width;
        right = std::max(16.0, widest_across / 2 + 4);
    }

    double width() const {
        return static_cast<double>(input.surfaces.grid.across().size()) * cell_width;
    }
    double bottom() const {
        return top +
               static_cast<double>(input.surfaces.grid.down().size()) * cell_height;
    }
    std::string answer(double value) const { return short_number(value, digits); }
};

/// The scale's colour level of `value`.
std::size_t level_of(double value, const Colour_Scale& scale) {
    return static_cast<std::size_t>(
        std::lround(scale.fraction(value) * static_cast<double>(colour_levels - 1)));
}

double level_fraction(std::size_t level) {
    return static_cast<double>(level) / static_cast<double>(colour_levels - 1);
}

/// A run of cells in one row, all of one colour level.
struct Cell_Run {
    std::size_t row;
    std::size_t first;
    std::size_t length;
};

/// What a run's title says: the answers, and where they are.
std::string run_title(const Surface_Drawing& drawing, const Cell_Run& run,
                      const double* row) {
    const double low = *std::min_element(row + run.first, row + run.first + run.length);
    const double high =
        *std::max_element(row + run.first, row + run.first + run.length);
    std::string answers =
        std::isnan(row[run.first]) ? "no rule fires" : drawing.answer(low);
    if (!std::isnan(row[run.first]) && drawing.answer(high) != answers) {
        answers.append(" to " + drawing.answer(high));
    }
    const std::string& from = drawing.across_steps.at(run.first);
    const std::string& to = drawing.across_steps.at(run.first + run.length - 1);
    return answers + " at " + std::string(variable_name(drawing.inputs.across)) + " " +
           from + (run.length > 1 ? " to " + to : "") + ", " +
           std::string(variable_name(drawing.inputs.down)) + " " +
           drawing.down_steps.at(run.row);
}

std::string run_path(const Surface_Drawing& drawing, const Cell_Run& run,
                     const double* row, std::size_t level) {
    const double x =
        drawing.left + static_cast<double>(run.first) * Surface_Drawing::cell_width;
    const double y = Surface_Drawing::top +
                     static_cast<double>(run.row) * Surface_Drawing::cell_height;
    const std::string across =
        short_number(static_cast<double>(run.length) * Surface_Drawing::cell_width);
    const std::string fill =
        level == colour_levels ? "url(#no-rule)" : viridis(level_fraction(level));
    return "<path fill='" + fill + "' d='M" + short_number(x) + " " + short_number(y) +
           "h" + across + "v" + short_number(Surface_Drawing::cell_height) + "h-" +
           across + "z'><title>" + run_title(drawing, run, row) + "</title></path>\n";
}

/// A row's cells of one colour side by side are drawn as one rectangle.
std::string panel_cells(const Surface_Drawing& drawing, std::size_t panel) {
    const Surfaces& surfaces = drawing.input.surfaces;
    const std::size_t across = surfaces.grid.across().size();
    std::string text;
    for (std::size_t row = 0; row < surfaces.grid.down().size(); ++row) {
        const double* values =
            surfaces.values.data() + panel * surfaces.grid.panel_size() + row * across;
        const auto level_at = [&](std::size_t column) {
            return std::isnan(values[column]) ? colour_levels
                                              : level_of(values[column], drawing.scale);
        };
        std::size_t first = 0;
        for (std::size_t column = 1; column <= across; ++column) {
            if (column == across || level_at(column) != level_at(first)) {
                text.append(run_path(drawing, {row, first, column - first}, values,
                                     level_at(first)));
                first = column;
            }
        }
    }
    return text;
}

std::string axes_caption(const Panel_Inputs& inputs) {
    return std::string(variable_name(inputs.across)) + " across, " +
           std::string(variable_name(inputs.down)) + " down";
}

/// The ticks at the peaks, each with its term and its value: across under
/// the panel, down beside it.
std::string panel_axes(const Surface_Drawing& drawing) {
    const double bottom = drawing.bottom();
    const Variable across = drawing.inputs.across;
    const Variable down = drawing.inputs.down;
    std::string text;
    for (const Term term : Terms_Of(across)) {
        const double x =
            drawing.left + (static_cast<double>(term * steps_between_peaks) + 0.5) *
                               Surface_Drawing::cell_width;
        const double lower = drawing.staggered && term % 2 == 1 ? 10 : 0;
        text.append("<line x1='" + short_number(x) + "' y1='" + short_number(bottom) +
                    "' x2='" + short_number(x) + "' y2='" + short_number(bottom + 3) +
                    "' stroke='#555'/>" +
                    text_at(x, bottom + 12, term_text(across, term),
                            "font-size='9' text-anchor='middle'") +
                    text_at(x, bottom + 22 + lower, drawing.across_peaks.at(term),
                            "font-size='9' text-anchor='middle' fill='#444'"));
    }
    text.append(text_at(drawing.left, bottom + (drawing.staggered ? 45 : 35),
                        axes_caption(drawing.inputs), "font-size='9' fill='#555'"));
    for (const Term term : Terms_Of(down)) {
        const double y = Surface_Drawing::top +
                         (static_cast<double>(term * steps_between_peaks) + 0.5) *
                             Surface_Drawing::cell_height;
        text.append(text_at(drawing.left - 4, y + 3,
                            std::string(term_text(down, term)) +
                                " <tspan fill='#444'>" + drawing.down_peaks.at(term) +
                                "</tspan>",
                            "font-size='9' text-anchor='end'"));
    }
    return text;
}

/// "Possession OWN = 0", or "Game_Score 0.3 (held)": the value at `index`
/// of the input in `slot`.
std::string panel_value(const Surface_Drawing& drawing, std::size_t slot,
                        std::size_t index) {
    const Surface_Grid& grid = drawing.input.surfaces.grid;
    const Variable variable = drawing.inputs.panels.at(slot);
    const std::vector<double>& values = grid.values.at(grid.order.at(slot));
    const bool held = drawing.input.axes.held.at(grid.order.at(slot)).has_value();
    const std::string label =
        held ? number_text(values.at(index)) : distinct_labels(values).at(index);
    return std::string(variable_name(variable)) + " " +
           value_named(drawing.input.controller, variable, values.at(index), label) +
           (held ? " (held)" : "");
}

std::string surface_panel(const Surface_Drawing& drawing, std::size_t panel) {
    const Surface_Grid& grid = drawing.input.surfaces.grid;
    const std::size_t columns = grid.values.at(grid.order[1]).size();
    const std::string first = panel_value(drawing, 0, panel / columns);
    const std::string second = panel_value(drawing, 1, panel % columns);
    const double title_width =
        std::max(text_width(first, 12), text_width(second, 12)) + 8;
    const double width =
        std::max({drawing.left + drawing.width() + drawing.right, title_width,
                  drawing.left + text_width(axes_caption(drawing.inputs), 9)});
    const double height = drawing.bottom() + (drawing.staggered ? 50 : 40);
    return "<figure>" +
           svg_start(width, height, "Control surface, " + first + ", " + second) +
           text_at(4, 16, first, "font-size='12' font-weight='bold'") +
           text_at(4, 32, second, "font-size='12' font-weight='bold'") +
           "<g shape-rendering='crispEdges'>\n" + panel_cells(drawing, panel) + "</g>" +
           panel_axes(drawing) + "</svg></figure>\n";
}

/// The one colour scale: the Desired_Position terms at their peaks with
/// their values, the answers the centroid reaches marked and coloured over
/// the whole scale, and the hatch of "no rule fires".
std::string surface_legend(const Controller& controller, const Colour_Scale& scale) {
    constexpr double left = 24;
    constexpr double width = 420;
    const double low = controller.lowest(conclusion);
    const double high = controller.highest(conclusion);
    const auto x_of = [&](double value) {
        return left + (value - low) / (high - low) * width;
    };
    const double reach_low = x_of(scale.low);
    const double reach_high = x_of(scale.high);
    const std::vector<std::string> reach =
        distinct_labels({low, scale.low, scale.high, high});
    const std::vector<std::string> peaks =
        distinct_labels(peaks_of(controller, conclusion));
    const std::string last(
        term_text(conclusion, static_cast<Term>(term_count(conclusion) - 1)));
    const std::string first(term_text(conclusion, 0));
    std::string text =
        "<figure>" +
        svg_start(left + width + 40, 164, "Colour scale of Desired_Position") +
        picture_title(4, "Desired_Position: the colour of each answer") +
        // The answers the centroid reaches, bracketed above the bar.
        "<path d='M" + short_number(reach_low) + " 42v-6H" + short_number(reach_high) +
        "v6' fill='none' stroke='#222'/>" +
        text_at(reach_low, 32, reach.at(1), "font-size='10' text-anchor='middle'") +
        text_at(reach_high, 32, reach.at(2), "font-size='10' text-anchor='middle'") +
        text_at((reach_low + reach_high) / 2, 32, "answers reach",
                "font-size='10' text-anchor='middle' fill='#555'") +
        "<rect x='" + short_number(left) + "' y='44' width='" +
        short_number(reach_low - left) + "' height='18' fill='" + viridis(0) +
        "'/><rect x='" + short_number(reach_high) + "' y='44' width='" +
        short_number(left + width - reach_high) + "' height='18' fill='" + viridis(1) +
        "'/><rect x='" + short_number(reach_low) + "' y='44' width='" +
        short_number(reach_high - reach_low) + "' height='18' fill='url(#scale)'/>";
    for (const Term term : Terms_Of(conclusion)) {
        const double x = x_of(controller.terms_of(conclusion).at(term).peak);
        text.append("<line x1='" + short_number(x) + "' y1='62' x2='" +
                    short_number(x) + "' y2='67' stroke='#222'/>" +
                    text_at(x, 78, term_text(conclusion, term),
                            "font-size='10' text-anchor='middle'") +
                    text_at(x, 90, peaks.at(term),
                            "font-size='10' text-anchor='middle' fill='#444'"));
    }
    return text +
           text_at(4, 110,
                   "The centroid never reaches the outer peaks: where only " + first +
                       " fires",
                   "font-size='10'") +
           text_at(4, 123,
                   "the answer is " + reach.at(1) + ", where only " + last + " fires " +
                       reach.at(2) + "; beyond them the scale keeps its",
                   "font-size='10'") +
           text_at(4, 136,
                   "end colours, which the coverage map gives " + first + " and " +
                       last + ".",
                   "font-size='10'") +
           "<rect x='4' y='144' width='24' height='16' fill='url(#no-rule)'/>" +
           text_at(34, 156, "no rule fires", "font-size='10'") + "</svg></figure>\n";
}

/// The panels keep their rows and columns at every width: narrower than
/// they fit, the whole matrix scrolls sideways, and says so.
std::string panel_matrix(const Surface_Drawing& drawing) {
    const Surface_Grid& grid = drawing.input.surfaces.grid;
    const std::size_t columns = grid.values.at(grid.order[1]).size();
    std::string text =
        "<p class='scroll-cue matrix-cue'>Scroll sideways for every panel &#8594;</p>"
        "<div class='scroller'><div class='matrix' style='--columns:" +
        std::to_string(columns) + "'>\n";
    for (std::size_t panel = 0; panel < grid.panel_count(); ++panel) {
        text.append(panel % columns == 0 ? "<div class='panel-row'>\n" : "")
            .append(surface_panel(drawing, panel))
            .append(panel % columns == columns - 1 ? "</div>\n" : "");
    }
    return text + "</div></div>\n";
}

/// Narrower than the matrix's columns at their least, the cue shows.
std::string matrix_cue_rule(const Surface_Grid& grid) {
    const std::size_t columns = grid.values.at(grid.order[1]).size();
    return "@media screen and (max-width: " + std::to_string(columns * 16 + 2) +
           "em) { .matrix-cue { display: block; } }\n"
           "@media screen and (max-width: 600px) { .map-cue { display: block; } }\n";
}

/// The most files named before "(+N more)": a page over thousands of files
/// stays within its size.
constexpr std::size_t files_named = 20;

std::string file_list(const std::vector<std::string>& files) {
    std::string text;
    for (std::size_t index = 0; index < files.size() && index < files_named; ++index) {
        text.append(index == 0 ? "" : ", ").append(escaped_for_html(files[index]));
    }
    if (files.size() > files_named) {
        text.append(" (+" + std::to_string(files.size() - files_named) + " more)");
    }
    return text;
}

std::string made_row(std::string_view heading, const std::string& text) {
    return "<tr><th>" + std::string(heading) + "</th><td>" + text + "</td></tr>\n";
}

std::string ranges_made(const Controller_Options& options) {
    std::string text;
    for (std::size_t variable = 0; variable < variable_count; ++variable) {
        if (const std::optional<Peak_Span>& span = options.spans.at(variable)) {
            text.append(text.empty() ? "" : ", ")
                .append("<code>--range " +
                        std::string(variable_name(static_cast<Variable>(variable))) +
                        "=" + number_text(span->low) + ":" + number_text(span->high) +
                        "</code>");
        }
    }
    return text.empty() ? "none: term <i>k</i> of every variable peaks at <i>k</i>"
                        : text + "; the others' term <i>k</i> peaks at <i>k</i>";
}

std::string keep_made(const Controller_Options& options) {
    if (!options.keep) {
        return "no <code>--keep</code>: a conflict is evaluated as it stands, "
               "aggregated";
    }
    const std::string word = *options.keep == Keep::first ? "first" : "last";
    return "<code>--keep " + word + "</code>: a conflict gives only its " + word +
           " rule's conclusion";
}

std::string panels_made(const Page_Input& input) {
    const Panel_Inputs inputs = panel_inputs(input.surfaces.grid);
    std::string text = "<code>--across " + std::string(variable_name(inputs.across)) +
                       "</code>, <code>--down " +
                       std::string(variable_name(inputs.down)) + "</code>";
    for (std::size_t slot = 0; slot < inputs.panels.size(); ++slot) {
        const Variable variable = inputs.panels.at(slot);
        const std::optional<double> held =
            input.axes.held.at(input.surfaces.grid.order.at(slot));
        text.append("; " + std::string(variable_name(variable)) +
                    (held ? " held at " +
                                value_named(input.controller, variable, *held,
                                            number_text(*held)) +
                                " (<code>--hold</code>)"
                          : " at each of its peaks, a panel each"));
    }
    return text;
}

std::string made_section(const Page_Input& input) {
    return "<table class='made'>\n" +
           made_row("Made by", "rule_view " + std::string(suite_version())) +
           made_row("Files", file_list(input.base.file_labels())) +
           made_row("Conflicts", keep_made(input.options)) +
           made_row("Ranges", ranges_made(input.options)) +
           made_row("Surfaces", panels_made(input)) + "</table>\n";
}

std::string glance_section(const Page_Input& input, const Colour_Scale& scale) {
    return "<section>\n<h2>The rule base at a glance</h2>\n" +
           counts_table(input.counts) +
           coverage_map(input.base, input.controller, scale) + "</section>\n";
}

std::string conflict_section(const Page_Input& input) {
    const std::size_t count = input.conflicts.size();
    std::string text = "<section>\n<h2>Conflicts</h2>\n";
    if (count == 0) {
        return text + "<p>No situation has rules that disagree.</p>\n</section>\n";
    }
    const std::string said =
        count == 1 ? "1 situation has rules that disagree"
                   : std::to_string(count) + " situations have rules that disagree";
    if (count <= conflicts_shown_open) {
        return text + "<p>" + said + ":</p>\n" +
               conflict_list(input.base, input.conflicts) + "</section>\n";
    }
    return text + "<details>\n<summary>" + said + ": show their rules</summary>\n" +
           conflict_list(input.base, input.conflicts) + "</details>\n</section>\n";
}

std::string membership_section(const Controller& controller,
                               const Colour_Scale& scale) {
    const Term_Colours colours(controller, scale);
    std::string text =
        "<section>\n<h2>Membership functions</h2>\n<div class='pictures'>\n";
    for (std::size_t variable = 0; variable < variable_count; ++variable) {
        text.append(membership_plot(static_cast<Variable>(variable),
                                    controller.terms.at(variable), colours));
    }
    return text + "</div>\n</section>\n";
}

std::string surface_section(const Page_Input& input, const Colour_Scale& scale) {
    const Surface_Drawing drawing(input, scale);
    const Panel_Inputs& inputs = drawing.inputs;
    return "<section>\n<h2>Control surfaces</h2>\n<p>Desired_Position as the "
           "controller "
           "answers it, over " +
           std::string(variable_name(inputs.across)) + " across and " +
           std::string(variable_name(inputs.down)) +
           " down; each panel names the values the other two inputs take in it. Each "
           "run of "
           "cells tells its values when pointed at.</p>\n" +
           surface_legend(input.controller, scale) + panel_matrix(drawing) +
           "</section>\n";
}

} // namespace

std::string page_text(const Page_Input& input) {
    const Colour_Scale scale = colour_scale(input.controller);
    return "<!DOCTYPE html>\n<html lang='en'>\n<head>\n<meta charset='utf-8'>\n"
           "<meta name='viewport' content='width=device-width, initial-scale=1'>\n"
           "<title>Rule base and the controller it makes</title>\n<style>" +
           std::string(style) + matrix_cue_rule(input.surfaces.grid) +
           "</style>\n</head>\n<body>\n" + shared_definitions() +
           "<h1>Rule base and the controller it makes</h1>\n" + made_section(input) +
           glance_section(input, scale) + surface_section(input, scale) +
           conflict_section(input) + membership_section(input.controller, scale) +
           "</body>\n</html>\n";
}
