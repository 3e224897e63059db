// The control surfaces: the one colour scale, and a matrix of panels, each
// Desired_Position over the two axes with the other two inputs at one value
// each. A panel draws each run of cells of one colour in a row as one path
// with its values as a title, which keeps a full page under two megabytes.
#include "view/sections.h"

#include "console/number_text.h"
#include "view/drawing.h"
#include "view/legend.h"

#include <array>
#include <cmath>

namespace {

/// How many colours the surfaces are drawn in: more than the eye parts.
constexpr std::size_t colour_levels = 64;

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

/// A down axis's label at a peak: the term, then its value.
std::string down_label(Variable down, Term term, const std::string& peak) {
    return std::string(term_text(down, term)) + " " + peak;
}

/// Everything every panel shares: the scale, the labels and the geometry,
/// its margins wide enough for the labels.
struct Surface_Drawing {
    static constexpr double cell_width = 5;
    static constexpr double cell_height = 6;
    static constexpr double top = 44;
    static constexpr double tick_font = 9;

    const View& view;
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

    Surface_Drawing(const View& page, const Colour_Scale& colours)
        : view(page), scale(colours), inputs(panel_inputs(page.surfaces.grid)),
          across_steps(distinct_labels(page.surfaces.grid.across())),
          down_steps(distinct_labels(page.surfaces.grid.down())),
          across_peaks(
              distinct_labels(peaks_of(page.controller.terms_of(inputs.across)))),
          down_peaks(distinct_labels(peaks_of(page.controller.terms_of(inputs.down)))),
          digits(answer_digits(page.controller)) {
        double widest_down = 0;
        for (const Term term : Terms_Of(inputs.down)) {
            widest_down =
                std::max(widest_down,
                         text_width(down_label(inputs.down, term, down_peaks.at(term)),
                                    tick_font));
        }
        // The first across label stands centred on the first cell.
        const double first_across =
            text_width(across_peaks.front(), tick_font) / 2 - cell_width / 2;
        left = std::max({40.0, widest_down + 8, first_across + 4});
        double widest_across = 0;
        for (const std::string& label : across_peaks) {
            widest_across = std::max(widest_across, text_width(label, tick_font));
        }
        staggered =
            labels_collide(across_peaks, steps_between_peaks * cell_width, tick_font);
        right = std::max(16.0, widest_across / 2 + 4);
    }

    double width() const {
        return static_cast<double>(view.surfaces.grid.across().size()) * cell_width;
    }
    double bottom() const {
        return top +
               static_cast<double>(view.surfaces.grid.down().size()) * cell_height;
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
    const Surfaces& surfaces = drawing.view.surfaces;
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
    const Surface_Grid& grid = drawing.view.surfaces.grid;
    const Variable variable = drawing.inputs.panels.at(slot);
    const std::vector<double>& values = grid.values.at(grid.order.at(slot));
    const bool held = drawing.view.axes.held.at(grid.order.at(slot)).has_value();
    const std::string label =
        held ? number_text(values.at(index)) : distinct_labels(values).at(index);
    return std::string(variable_name(variable)) + " " +
           value_named(drawing.view.controller, variable, values.at(index), label) +
           (held ? " (held)" : "");
}

/// The panel's two titles: the values of the inputs that make the panels.
std::array<std::string, 2> panel_titles(const Surface_Drawing& drawing,
                                        std::size_t panel) {
    const Surface_Grid& grid = drawing.view.surfaces.grid;
    const std::size_t columns = grid.values.at(grid.order[1]).size();
    return {panel_value(drawing, 0, panel / columns),
            panel_value(drawing, 1, panel % columns)};
}

double panel_width(const Surface_Drawing& drawing,
                   const std::array<std::string, 2>& titles) {
    const double title_width =
        std::max(text_width(titles[0], 12), text_width(titles[1], 12)) + 8;
    return std::max({drawing.left + drawing.width() + drawing.right, title_width,
                     drawing.left + text_width(axes_caption(drawing.inputs), 9)});
}

std::string surface_panel(const Surface_Drawing& drawing, std::size_t panel) {
    const std::array<std::string, 2> titles = panel_titles(drawing, panel);
    const double height = drawing.bottom() + (drawing.staggered ? 50 : 40);
    // Named for the live section's clicks, and for tests.
    const std::string hooks =
        "data-across='" + std::string(variable_name(drawing.inputs.across)) +
        "' data-down='" + std::string(variable_name(drawing.inputs.down)) +
        "' data-panel='" + std::to_string(panel) + "'";
    return "<figure>" +
           svg_start(panel_width(drawing, titles), height,
                     "Control surface, " + titles[0] + ", " + titles[1], hooks) +
           text_at(4, 16, titles[0], "font-size='12' font-weight='bold'") +
           text_at(4, 32, titles[1], "font-size='12' font-weight='bold'") +
           "<g shape-rendering='crispEdges'>\n" + panel_cells(drawing, panel) + "</g>" +
           panel_axes(drawing) + "</svg></figure>\n";
}

/// The bar of the colour scale: the answers the centroid reaches bracketed
/// above it, and the Desired_Position terms at their peaks below.
struct Scale_Bar {
    static constexpr double width = 340;
    static constexpr double font = 10;

    const Controller& controller;
    const Colour_Scale& scale;
    std::vector<std::string> reach;
    std::vector<std::string> peaks;
    bool staggered;
    /// Margins wide enough for the labels centred on the bar's ends.
    double left;
    double right;

    Scale_Bar(const Controller& drawn, const Colour_Scale& colours)
        : controller(drawn), scale(colours),
          reach(distinct_labels({drawn.lowest(conclusion), colours.low, colours.high,
                                 drawn.highest(conclusion)})),
          peaks(distinct_labels(peaks_of(drawn.terms_of(conclusion)))),
          staggered(labels_collide(
              peaks, width / static_cast<double>(term_count(conclusion) - 1), font)),
          left(std::max(24.0, half_widest({reach.at(1), peaks.front()}) + 4)),
          right(std::max(40.0, half_widest({reach.at(2), peaks.back()}) + 4)) {}

    static double half_widest(const std::vector<std::string>& labels) {
        double widest = 0;
        for (const std::string& label : labels) {
            widest = std::max(widest, text_width(label, font));
        }
        return widest / 2;
    }

    double x_of(double value) const {
        const double low = controller.lowest(conclusion);
        const double high = controller.highest(conclusion);
        return left + (value - low) / (high - low) * width;
    }
    double height() const { return staggered ? 72 : 62; }

    std::string drawn(double top) const {
        const double reach_low = x_of(scale.low);
        const double reach_high = x_of(scale.high);
        const double bar = top + 12;
        std::string text =
            "<path d='M" + short_number(reach_low) + " " + short_number(bar - 2) +
            "v-6H" + short_number(reach_high) + "v6' fill='none' stroke='#222'/>" +
            text_at(reach_low, bar - 12, reach.at(1),
                    "font-size='10' text-anchor='middle'") +
            text_at(reach_high, bar - 12, reach.at(2),
                    "font-size='10' text-anchor='middle'") +
            text_at((reach_low + reach_high) / 2, bar - 12, "answers reach",
                    "font-size='10' text-anchor='middle' fill='#555'") +
            rect(left, bar, reach_low - left, viridis(0)) +
            rect(reach_high, bar, left + width - reach_high, viridis(1)) +
            rect(reach_low, bar, reach_high - reach_low, "url(#scale)");
        for (const Term term : Terms_Of(conclusion)) {
            const double x = x_of(controller.terms_of(conclusion).at(term).peak);
            const double lower = staggered && term % 2 == 1 ? 10 : 0;
            text.append("<line x1='" + short_number(x) + "' y1='" +
                        short_number(bar + 18) + "' x2='" + short_number(x) + "' y2='" +
                        short_number(bar + 23) + "' stroke='#222'/>" +
                        text_at(x, bar + 34, term_text(conclusion, term),
                                "font-size='10' text-anchor='middle'") +
                        text_at(x, bar + 46 + lower, peaks.at(term),
                                "font-size='10' text-anchor='middle' fill='#444'"));
        }
        return text;
    }

    static std::string rect(double x, double y, double width, const std::string& fill) {
        return "<rect x='" + short_number(x) + "' y='" + short_number(y) + "' width='" +
               short_number(width) + "' height='18' fill='" + fill + "'/>";
    }
};

/// The one colour scale: the Desired_Position terms at their peaks with
/// their values, the answers the centroid reaches marked and coloured over
/// the whole scale, and the hatch of "no rule fires".
std::string surface_legend(const Controller& controller, const Colour_Scale& scale) {
    const Scale_Bar bar(controller, scale);
    const std::string first(term_text(conclusion, 0));
    const std::string last(
        term_text(conclusion, static_cast<Term>(term_count(conclusion) - 1)));
    Legend legend(bar.left + Scale_Bar::width + bar.right,
                  "Colour scale of Desired_Position");
    legend.heading("Desired_Position: the colour of each answer");
    legend.drawing(bar.height(), [&](double top) { return bar.drawn(top); });
    legend.note("The centroid never reaches the outer peaks: where only " + first +
                    " fires the answer is " + bar.reach.at(1) + ", where only " + last +
                    " fires " + bar.reach.at(2) +
                    "; beyond them the scale keeps its end colours, which the "
                    "coverage map gives " +
                    first + " and " + last + ".",
                10);
    legend.keys({{"fill='url(#no-rule)'", "", "no rule fires"}});
    return "<figure>" + legend.svg() + "</figure>\n";
}

/// The panels keep their rows and columns at every width, each at the size
/// it is drawn: narrower than they fit, the whole matrix scrolls sideways,
/// and says so.
std::string panel_matrix(const Surface_Drawing& drawing) {
    const Surface_Grid& grid = drawing.view.surfaces.grid;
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

} // namespace

std::string surface_style(const View& view, const Colour_Scale& scale) {
    const Surface_Drawing drawing(view, scale);
    const Surface_Grid& grid = view.surfaces.grid;
    const std::size_t columns = grid.values.at(grid.order[1]).size();
    // A row of panels at the size they are drawn, 1em apart, and the page's
    // padding of 1em on each side.
    double widest = 0;
    for (std::size_t panel = 0; panel < grid.panel_count(); ++panel) {
        widest = std::max(widest, panel_width(drawing, panel_titles(drawing, panel)));
    }
    const double row = static_cast<double>(columns) * (widest + 16) + 16;
    return "@media screen and (max-width: " + short_number(std::ceil(row)) +
           "px) { .matrix-cue { display: block; } }\n"
           "@media screen and (max-width: 600px) { .map-cue { display: block; } }\n";
}

Surface_Geometry surface_geometry(const View& view, const Colour_Scale& scale) {
    const Surface_Drawing drawing(view, scale);
    return {drawing.left, Surface_Drawing::top, Surface_Drawing::cell_width,
            Surface_Drawing::cell_height};
}

std::string surface_section(const View& view, const Colour_Scale& scale) {
    const Surface_Drawing drawing(view, scale);
    const Panel_Inputs& inputs = drawing.inputs;
    return "<section>\n<h2>Control surfaces</h2>\n<p>Desired_Position as the "
           "controller "
           "answers it, over " +
           std::string(variable_name(inputs.across)) + " across and " +
           std::string(variable_name(inputs.down)) +
           " down; each panel names the values the other two inputs take in it.<span "
           "class='screen-only'> Each run of cells tells its values when pointed "
           "at.</span></p>\n" +
           surface_legend(view.controller, scale) + panel_matrix(drawing) +
           "</section>\n";
}
