// The membership functions: each variable's terms as triangles over its
// range, each named at its peak with the peak's value.
#include "view/sections.h"

#include "view/drawing.h"

#include <array>

namespace {

/// A plot's frame: the variable's range across, membership 0 to 1 up, its
/// left margin wide enough for the first peak's label.
struct Plot_Frame {
    // The range runs from the first term's peak to the last one's, not from foot to foot, so outer
    // feet can lie outside it.
    double low;
    double high;
    double left;
    static constexpr double width = 300;
    static constexpr double top = 44;
    static constexpr double height = 70;

    // Linear, and not limited to the frame: with low 0, high 10 and left 34, the value 5 lands at
    // 34 + 0.5 * 300 = 184. The two ends must differ, as their difference divides.
    double x(double value) const { return left + (value - low) / (high - low) * width; }
    // SVG's y grows downwards, so the degree is turned over: 1 lies at 44, 0.5 at 79 and 0 at 114.
    static double y(double degree) { return top + (1 - degree) * height; }
};

// Used to measure the peak labels, so it has to agree with the font-size='9' they are drawn with;
// otherwise the margins and the collision test no longer fit.
constexpr double tick_font = 9;

/// The triangle's outline within the range, as polyline points.
std::string clipped_outline(const Triangle& triangle, const Plot_Frame& frame) {
    const std::array<std::pair<double, double>, 3> corners = {
        {{triangle.left_foot, 0.0}, {triangle.peak, 1.0}, {triangle.right_foot, 0.0}}};
    std::vector<std::pair<double, double>> points;
    for (std::size_t side = 0; side + 1 < corners.size(); ++side) {
        const std::pair<double, double> start = corners.at(side);
        const std::pair<double, double> end = corners.at(side + 1);
        // Each side is cut to the range on its own. For feet -5 and 5 about a peak of 0, in a
        // range of 0 to 10, the rising side shrinks to the single point 0 at degree 1, and the
        // falling side runs whole from 0 to 5.
        const double from = std::max(start.first, frame.low);
        const double to = std::min(end.first, frame.high);
        // A side wholly outside the range ends up with from beyond to and is dropped. Equality is
        // kept, so a side that only touches the edge still gives its point.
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

// Needs at least two terms, ordered by peak: the first and last set the range, and their count
// less one divides the width.
std::string membership_plot(Variable variable, const std::vector<Triangle>& terms,
                            const Term_Colours& colours) {
    std::vector<double> peaks;
    peaks.reserve(terms.size());
    for (const Triangle& term : terms) {
        peaks.push_back(term.peak);
    }
    const std::vector<std::string> labels = distinct_labels(peaks);
    // The first label is centred on the frame's left edge, so half of it sticks out. A width of 80
    // gives a margin of 44; a width of 50 would give 29 and so gets the minimum, 34.
    const Plot_Frame frame{
        terms.front().peak, terms.back().peak,
        std::max(34.0, text_width(labels.front(), tick_font) / 2 + 4)};
    const std::string name(variable_name(variable));
    const double right = std::max(24.0, text_width(labels.back(), tick_font) / 2 + 4);
    // Takes the peaks as evenly spaced: seven terms leave 300 / 6 = 50 for each label.
    const bool staggered = labels_collide(
        labels, Plot_Frame::width / static_cast<double>(terms.size() - 1), tick_font);
    std::string text =
        "<figure>" +
        svg_start(frame.left + Plot_Frame::width + right,
                  Plot_Frame::top + Plot_Frame::height + (staggered ? 36 : 26),
                  "Membership functions of " + name) +
        picture_title(4, name);
    const double base = Plot_Frame::y(0);
    text.append(
        "<line x1='" + short_number(frame.left) + "' y1='" + short_number(base) +
        "' x2='" + short_number(frame.left + Plot_Frame::width) + "' y2='" +
        short_number(base) + "' stroke='#888'/>" +
        text_at(frame.left - 6, base + 4, "0", "font-size='9' text-anchor='end'") +
        text_at(frame.left - 6, Plot_Frame::y(1) + 4, "1",
                "font-size='9' text-anchor='end'"));
    for (std::size_t term = 0; term < terms.size(); ++term) {
        const bool output = variable == conclusion;
        // The text for the output ends its own attribute and opens fill-opacity, whose closing
        // quote is the one written after fill below. The quotes in both places must change
        // together.
        const std::string fill =
            output ? viridis(colours.fractions.at(term)) + "' fill-opacity='0.45"
                   : "none";
        const double peak = frame.x(terms[term].peak);
        // Every second label drops by 10 when they would collide, which is the extra height (36
        // against 26) given to the picture above.
        const double lower = staggered && term % 2 == 1 ? 10 : 0;
        text.append("<polyline points='" + clipped_outline(terms[term], frame) +
                    "' fill='" + fill + "' stroke='#1f3b5a' stroke-width='1.5'/>" +
                    text_at(peak, Plot_Frame::y(1) - 5, term_text(variable, term),
                            "font-size='10' text-anchor='middle'") +
                    "<line x1='" + short_number(peak) + "' y1='" + short_number(base) +
                    "' x2='" + short_number(peak) + "' y2='" + short_number(base + 4) +
                    "' stroke='#888'/>" +
                    text_at(peak, base + 15 + lower, labels.at(term),
                            "font-size='9' text-anchor='middle'"));
    }
    return text + "</svg></figure>\n";
}

} // namespace

// One set of term colours, made from the scale passed in, serves all the plots, though only the
// conclusion's plot uses it.
std::string membership_section(const View& view, const Colour_Scale& scale) {
    const Term_Colours colours(view.controller, scale);
    std::string text =
        "<section>\n<h2>Membership functions</h2>\n<div class='pictures'>\n";
    for (std::size_t variable = 0; variable < variable_count; ++variable) {
        text.append(membership_plot(static_cast<Variable>(variable),
                                    view.controller.terms.at(variable), colours));
    }
    return text + "</div>\n</section>\n";
}
