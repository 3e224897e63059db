// The page, written as text in one pass. The surfaces share one colour
// scale, viridis, which readers with any common colour-vision deficiency
// can follow, printed in grey too; where no rule fires is hatched grey,
// never a colour of the scale. A surface panel draws its cells of one
// colour as one path, which keeps a full page to a few hundred kilobytes.
#include "view/page.h"

#include "view/drawing.h"
#include "rules/situation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace {

/// How many colours the surfaces are drawn in: more than the eye parts.
constexpr std::size_t colour_levels = 64;

const std::vector<Triangle>& terms_of(const Membership_Functions& terms,
                                      Variable variable) {
    return terms.at(static_cast<std::size_t>(variable));
}

/// Where a Desired_Position term lies on the scale.
double term_fraction(std::size_t term) {
    return static_cast<double>(term) / static_cast<double>(term_count(conclusion) - 1);
}

constexpr std::string_view style = R"(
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
.scroll { overflow-x: auto; }
.scroll svg { min-width: 560px; }
pre { white-space: pre-wrap; overflow-wrap: anywhere; background: #f6f6f6;
      padding: 0.5em; font-size: 0.9em; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  section { break-before: auto; }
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

std::string map_cell(std::size_t row, std::size_t column,
                     const std::vector<Term>& conclusions) {
    const double x = Map_Layout::column_x(column);
    const double y = Map_Layout::row_y(row);
    std::string fill = "url(#no-rule)";
    std::string ink = "#222";
    std::string mark;
    std::string outline = "#fff";
    if (conclusions.size() == 1) {
        fill = viridis(term_fraction(conclusions.front()));
        ink = ink_on(term_fraction(conclusions.front()));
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

std::string map_legend(double y) {
    std::string text = text_at(4, y + 12, "Desired_Position:", "font-size='10'");
    double x = 96;
    for (std::size_t term = 0; term < term_count(conclusion); ++term) {
        text.append("<rect x='" + short_number(x) + "' y='" + short_number(y) +
                    "' width='41' height='17' fill='" + viridis(term_fraction(term)) +
                    "'/>" +
                    text_at(x + 20.5, y + 12, term_text(conclusion, term),
                            "fill='" + std::string(ink_on(term_fraction(term))) +
                                "' font-size='10' text-anchor='middle'"));
        x += 44;
    }
    y += 24;
    return text + "<rect x='96' y='" + short_number(y) +
           "' width='41' height='17' fill='url(#no-rule)'/>" +
           text_at(142, y + 12, "no rule", "font-size='10'") + "<rect x='228' y='" +
           short_number(y) + "' width='41' height='17' fill='#fff' stroke='#c00'/>" +
           text_at(248.5, y + 12, "!",
                   "font-size='10' font-weight='bold' "
                   "text-anchor='middle'") +
           text_at(274, y + 12, "rules disagree", "font-size='10'");
}

std::string coverage_map(const Rule_Base& base) {
    const double bottom = Map_Layout::row_y(map_rows - 1) + Map_Layout::cell_height;
    const double width =
        Map_Layout::column_x(rules_per_batch - 1) + Map_Layout::cell_width;
    std::string text =
        "<figure class='scroll'>" +
        svg_start(width, bottom + 62, "Coverage map of the rule base") +
        picture_title(4, "Coverage: the Desired_Position each situation's "
                         "rules give") +
        map_headings();
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        text.append(map_cell(situation / rules_per_batch, situation % rules_per_batch,
                             base.conclusions(situation)));
    }
    return text + map_legend(bottom + 14) + "</svg></figure>\n";
}

/// Each conflict as rule_check lists it, its heading set apart from its
/// rules' places.
std::string conflict_list(const Rule_Base& base, const std::vector<Conflict>& conflicts) {
    if (conflicts.empty()) {
        return "<p>No situation has rules that disagree.</p>\n";
    }
    std::string text = "<h3>Conflicts</h3>\n<pre>";
    for (const Conflict& conflict : conflicts) {
        text.append(&conflict == &conflicts.front() ? "" : "\n")
            .append("<strong>Conflict in " + situation_terms(situation_at(conflict.situation)) +
                    ":</strong>\n");
        for (const Given_Conclusion& given : conflict.conclusions) {
            const std::string said = " -&gt; " + std::string(term_text(conclusion, given.term));
            for (const Rule_Place& place : given.uses.places) {
                text.append("  " + escaped_for_html(base.place_text(place)) + ": RULE " +
                            std::to_string(place.number) + said + "\n");
            }
            if (const std::string more = more_places(given.uses); !more.empty()) {
                text.append("  " + more + said + "\n");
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

std::string membership_plot(Variable variable, const std::vector<Triangle>& terms) {
    const Plot_Frame frame{terms.front().peak, terms.back().peak};
    const std::string name(variable_name(variable));
    std::string text = "<figure>" +
                       svg_start(Plot_Frame::left + Plot_Frame::width + 24,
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
            output ? viridis(term_fraction(term)) + "' fill-opacity='0.45" : "none";
        const double peak = frame.x(terms[term].peak);
        text.append("<polyline points='" + clipped_outline(terms[term], frame) +
                    "' fill='" + fill + "' stroke='#1f3b5a' stroke-width='1.5'/>" +
                    text_at(peak, Plot_Frame::y(1) - 5, term_text(variable, term),
                            "font-size='10' text-anchor='middle'") +
                    "<line x1='" + short_number(peak) + "' y1='" + short_number(base) +
                    "' x2='" + short_number(peak) + "' y2='" + short_number(base + 4) +
                    "' stroke='#888'/>" +
                    text_at(peak, base + 15, short_number(terms[term].peak, 4),
                            "font-size='9' text-anchor='middle'"));
    }
    return text + "</svg></figure>\n";
}

// The control surfaces.

/// A surface panel's geometry: a cell per sample point.
struct Panel_Layout {
    static constexpr double left = 40;
    static constexpr double top = 24;
    static constexpr double cell_width = 5;
    static constexpr double cell_height = 6;
};

/// The scale's colour level of `value`, the output range running over it.
std::size_t level_of(double value, double low, double high) {
    const double fraction = std::clamp((value - low) / (high - low), 0.0, 1.0);
    return static_cast<std::size_t>(
        std::lround(fraction * static_cast<double>(colour_levels - 1)));
}

double level_fraction(std::size_t level) {
    return static_cast<double>(level) / static_cast<double>(colour_levels - 1);
}

/// The key of a cell's colour: its level, or colour_levels where no rule fires.
using Cell_Paths = std::map<std::size_t, std::string>;

void add_run(Cell_Paths& paths, std::size_t key, std::size_t first, std::size_t length,
             std::size_t row) {
    paths[key].append(
        "M" +
        short_number(Panel_Layout::left +
                     static_cast<double>(first) * Panel_Layout::cell_width) +
        " " +
        short_number(Panel_Layout::top +
                     static_cast<double>(row) * Panel_Layout::cell_height) +
        "h" + short_number(static_cast<double>(length) * Panel_Layout::cell_width) +
        "v" + short_number(Panel_Layout::cell_height) + "h-" +
        short_number(static_cast<double>(length) * Panel_Layout::cell_width) + "z");
}

/// A row's cells of one colour side by side are drawn as one rectangle.
Cell_Paths panel_cells(const Surfaces& surfaces, std::size_t panel, double low,
                       double high) {
    const Surface_Grid& grid = surfaces.grid;
    const std::size_t across = grid.across().size();
    const auto key_at = [&](std::size_t row, std::size_t column) {
        const double value =
            surfaces.values.at(panel * grid.panel_size() + row * across + column);
        return std::isnan(value) ? colour_levels : level_of(value, low, high);
    };
    Cell_Paths paths;
    for (std::size_t row = 0; row < grid.down().size(); ++row) {
        std::size_t first = 0;
        for (std::size_t column = 1; column <= across; ++column) {
            if (column == across || key_at(row, column) != key_at(row, first)) {
                add_run(paths, key_at(row, first), first, column - first, row);
                first = column;
            }
        }
    }
    return paths;
}

/// The ticks at the peaks: Puck_Position under the panel, Game_Time beside it.
std::string panel_axes(const Membership_Functions& terms, double bottom) {
    std::string text;
    const std::vector<Triangle>& pucks = terms_of(terms, Variable::Puck_Position);
    for (std::size_t term = 0; term < pucks.size(); ++term) {
        const double x = Panel_Layout::left +
                         (static_cast<double>(term * steps_between_peaks) + 0.5) *
                             Panel_Layout::cell_width;
        text.append(text_at(x, bottom + 12, term_text(Variable::Puck_Position, term),
                            "font-size='9' text-anchor='middle'"));
    }
    text.append(text_at(Panel_Layout::left, bottom + 25,
                        "Puck_Position across, Game_Time down",
                        "font-size='9' fill='#555'"));
    const std::vector<Triangle>& times = terms_of(terms, Variable::Game_Time);
    for (std::size_t term = 0; term < times.size(); ++term) {
        const double y = Panel_Layout::top +
                         (static_cast<double>(term * steps_between_peaks) + 0.5) *
                             Panel_Layout::cell_height;
        text.append(text_at(Panel_Layout::left - 4, y + 3,
                            term_text(Variable::Game_Time, term),
                            "font-size='9' text-anchor='end'"));
    }
    return text;
}

std::string surface_panel(const Page_Input& input, std::size_t panel) {
    const Surfaces& surfaces = input.surfaces;
    const std::vector<Triangle>& outputs = terms_of(input.controller.terms, conclusion);
    const Inputs held = surfaces.grid.inputs_at(panel * surfaces.grid.panel_size());
    const auto peak_term = [&](Variable variable, double value) {
        const std::vector<Triangle>& terms = terms_of(input.controller.terms, variable);
        const auto at = std::find_if(terms.begin(), terms.end(), [&](const Triangle& term) {
            return term.peak == value;
        });
        return term_text(variable, static_cast<Term>(at - terms.begin()));
    };
    const std::string title =
        "Possession " + std::string(peak_term(Variable::Possession, held[1])) +
        ", Game_Score " + std::string(peak_term(Variable::Game_Score, held[2]));
    const double width =
        static_cast<double>(surfaces.grid.across().size()) * Panel_Layout::cell_width;
    const double bottom =
        Panel_Layout::top +
        static_cast<double>(surfaces.grid.down().size()) * Panel_Layout::cell_height;
    std::string text = "<figure>" +
                       svg_start(Panel_Layout::left + width + 16, bottom + 30,
                                 "Control surface, " + title) +
                       picture_title(Panel_Layout::left, title) +
                       "<g shape-rendering='crispEdges'>";
    for (const auto& [key, path] :
         panel_cells(surfaces, panel, outputs.front().peak, outputs.back().peak)) {
        const std::string fill =
            key == colour_levels ? "url(#no-rule)" : viridis(level_fraction(key));
        text.append("<path fill='")
            .append(fill)
            .append("' d='")
            .append(path)
            .append("'/>\n");
    }
    return text + "</g>" + panel_axes(input.controller.terms, bottom) + "</svg></figure>\n";
}

/// The one colour scale, its Desired_Position terms at their peaks, and the
/// hatch of "no rule fires".
std::string surface_legend(const std::vector<Triangle>& outputs) {
    constexpr double left = 24;
    constexpr double width = 360;
    const double low = outputs.front().peak;
    const double high = outputs.back().peak;
    std::string text =
        "<figure>" +
        svg_start(left + width + 150, 66, "Colour scale of Desired_Position") +
        picture_title(left, "Desired_Position") + "<rect x='" + short_number(left) +
        "' y='22' width='" + short_number(width) + "' height='16' fill='url(#scale)'/>";
    for (std::size_t term = 0; term < outputs.size(); ++term) {
        const double x = left + (outputs[term].peak - low) / (high - low) * width;
        text.append("<line x1='" + short_number(x) + "' y1='38' x2='" +
                    short_number(x) + "' y2='43' stroke='#222'/>" +
                    text_at(x, 54, term_text(conclusion, term),
                            "font-size='10' text-anchor='middle'"));
    }
    return text + "<rect x='" + short_number(left + width + 24) +
           "' y='22' width='24' height='16' fill='url(#no-rule)'/>" +
           text_at(left + width + 54, 34, "no rule fires", "font-size='10'") +
           "</svg></figure>\n";
}

std::string file_list(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) {
        text.append(text.empty() ? "" : ", ").append(escaped_for_html(file));
    }
    return text;
}

std::string glance_section(const Page_Input& input) {
    return "<section>\n<h2>The rule base at a glance</h2>\n" + counts_table(input.counts) +
           coverage_map(input.base) + conflict_list(input.base, input.conflicts) +
           "</section>\n";
}

std::string membership_section(const Membership_Functions& terms) {
    std::string text =
        "<section>\n<h2>Membership functions</h2>\n<div class='pictures'>\n";
    for (std::size_t variable = 0; variable < variable_count; ++variable) {
        text.append(
            membership_plot(static_cast<Variable>(variable), terms.at(variable)));
    }
    return text + "</div>\n</section>\n";
}

std::string surface_section(const Page_Input& input) {
    std::string text =
        "<section>\n<h2>Control surfaces</h2>\n<p>Desired_Position as the controller "
        "answers it, over Puck_Position across and Game_Time down, one panel for each "
        "Possession and Game_Score at their peaks.</p>\n" +
        surface_legend(terms_of(input.controller.terms, conclusion)) + "<div class='pictures'>\n";
    for (std::size_t panel = 0; panel < input.surfaces.grid.panel_count(); ++panel) {
        text.append(surface_panel(input, panel));
    }
    return text + "</div>\n</section>\n";
}

} // namespace

std::string page_text(const Page_Input& input) {
    return "<!DOCTYPE html>\n<html lang='en'>\n<head>\n<meta charset='utf-8'>\n"
           "<meta name='viewport' content='width=device-width, initial-scale=1'>\n"
           "<title>Rule base and the controller it makes</title>\n<style>" +
           std::string(style) + "</style>\n</head>\n<body>\n" + shared_definitions() +
           "<h1>Rule base and the controller it makes</h1>\n<p>Files: " +
           file_list(input.base.file_labels()) + "</p>\n" + glance_section(input) +
           membership_section(input.controller.terms) + surface_section(input) +
           "</body>\n</html>\n";
}
