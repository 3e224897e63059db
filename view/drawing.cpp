// Drawing on the page: the colour scale, numbers for coordinates, and the
// few SVG and HTML pieces every picture is made of.
#include "view/drawing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

/// Viridis at eleven even stops, from matplotlib's table.
constexpr std::array<std::array<int, 3>, 11> viridis_stops = {{
    {0x44, 0x01, 0x54},
    {0x48, 0x24, 0x75},
    {0x41, 0x44, 0x87},
    {0x35, 0x5f, 0x8d},
    {0x2a, 0x78, 0x8e},
    {0x21, 0x91, 0x8c},
    {0x22, 0xa8, 0x84},
    {0x44, 0xbf, 0x70},
    {0x7a, 0xd1, 0x51},
    {0xbd, 0xdf, 0x26},
    {0xfd, 0xe7, 0x25},
}};

} // namespace

// Each channel is blended linearly between the two stops around the fraction. For 0.25 the place
// is 2.5, halfway from stop 2 (#414487) to stop 3 (#355f8d): red 59, green 81.5 rounded to 82 and
// blue 138 give #3b528a.
std::string viridis(double fraction) {
    // Eleven stops leave ten steps, so the place runs from 0 to 10. A fraction below 0 or above 1
    // takes the colour at that end.
    const double place =
        std::clamp(fraction, 0.0, 1.0) * static_cast<double>(viridis_stops.size() - 1);
    // The lower stop is at most the last but one, so that low + 1 is still in the table. At
    // fraction 1 the place is 10, low stays at 9 and the weight becomes 1, which gives the last
    // stop itself.
    const auto low =
        std::min(static_cast<std::size_t>(place), viridis_stops.size() - 2);
    const double weight = place - static_cast<double>(low);
    std::string colour = "#";
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const double value = viridis_stops.at(low).at(channel) * (1 - weight) +
                             viridis_stops.at(low + 1).at(channel) * weight;
        constexpr std::string_view digits = "0123456789abcdef";
        // A blend of two channel values lies between them, so the rounded value stays within 0 to
        // 255 and two hex digits hold it.
        const auto byte = static_cast<unsigned>(std::lround(value));
        colour.push_back(digits.at(byte / 16));
        colour.push_back(digits.at(byte % 16));
    }
    return colour;
}

// Exactly 0.5 takes black. A fraction outside 0 to 1 still gets the ink that suits the end colour
// viridis clamps it to. Both results are literals, so the view never dangles.
std::string_view ink_on(double fraction) {
    return fraction < 0.5 ? "#fff" : "#000";
}

// `digits` counts significant digits, not decimals, and trailing zeros are left out: with 5 digits
// 96.50 becomes 96.5, while 123456 becomes 1.2346e+05.
std::string short_number(double value, int digits) {
    // Seventeen digits, the most distinct_labels asks for, take at most 24 characters with a sign,
    // a point and a three-digit exponent.
    std::array<char, 32> text{};
    // Adding 0.0 turns negative zero into plain zero, which would otherwise be written as -0.
    const auto written = std::to_chars(text.data(), text.data() + text.size(),
                                       value + 0.0, std::chars_format::general, digits);
    return {text.data(), written.ptr};
}

namespace {

/// `value` with `decimals` after the point, trailing zeros dropped.
std::string fixed_number(double value, int decimals) {
    // distinct_labels comes here only for magnitudes below 1e7 and with around nine decimals at
    // most, so the text stays far shorter than the buffer.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(),
                                       value + 0.0, std::chars_format::fixed, decimals);
    std::string number(text.data(), written.ptr);
    // Zeros are dropped only after a point: 2.50 becomes 2.5 and 3.00 becomes 3, but 100 written
    // without decimals has no point and keeps its zeros.
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') {
            number.pop_back();
        }
    }
    // A small negative value can round to zero and keep its sign: -0.001 with two decimals is
    // -0.00, trimmed to -0. Adding 0.0 above catches only a value that is zero already.
    return number == "-0" ? "0" : number;
}

// Looking at neighbours is enough, because the values increase and rounding keeps their order, so
// equal labels stand side by side. An empty list or a single label passes.
bool neighbours_differ(const std::vector<std::string>& labels) {
    return std::adjacent_find(labels.begin(), labels.end()) == labels.end();
}

// Labels come in the order of the values, so a label and its value share an index. The format is a
// parameter so that plain decimals and significant digits go through the same loop.
template <typename Format>
std::vector<std::string> labels_of(const std::vector<double>& values, Format format) {
    std::vector<std::string> labels;
    labels.reserve(values.size());
    for (const double value : values) {
        labels.push_back(format(value));
    }
    return labels;
}

} // namespace

// First finds the largest magnitude and the closest gap, then tries plain decimals, then
// significant digits. For 0, 0.25 and 0.5 the gap is 0.25; a tenth of it is 0.025, which needs two
// decimals, and the labels are 0, 0.25 and 0.5.
std::vector<std::string> distinct_labels(const std::vector<double>& values) {
    double magnitude = 0;
    // Stays infinite when there are fewer than two values. The isfinite test below then sends them
    // to the significant digits, so that 1234 alone is labelled 1.23e+03.
    double gap = HUGE_VAL;
    for (std::size_t at = 0; at < values.size(); ++at) {
        magnitude = std::max(magnitude, std::fabs(values[at]));
        if (at > 0) {
            gap = std::min(gap, values[at] - values[at - 1]);
        }
    }
    // Plain decimals while they stay short: a tenth of the closest gap
    // still shows.
    if (magnitude < 1e7 && gap >= 1e-4 && std::isfinite(gap)) {
        // The number of decimals at which a tenth of the gap is visible. Wide gaps would make it
        // negative, as a gap of 1000 gives -2, so it stops at 0.
        const int first =
            std::max(0, static_cast<int>(std::ceil(-std::log10(gap / 10))));
        // Up to three further decimals are tried should two neighbours still round to the same
        // text; after that the significant digits take over.
        for (int decimals = first; decimals <= first + 3; ++decimals) {
            std::vector<std::string> labels = labels_of(
                values, [&](double value) { return fixed_number(value, decimals); });
            if (neighbours_differ(labels)) {
                return labels;
            }
        }
    }
    std::vector<std::string> labels;
    // Seventeen significant digits tell any two different doubles apart, so the loop finds
    // distinct labels unless a value is repeated. Repeated values leave it with the labels of the
    // last round.
    for (int digits = 3; digits <= 17; ++digits) {
        labels = labels_of(values,
                           [&](double value) { return short_number(value, digits); });
        if (neighbours_differ(labels)) {
            break;
        }
    }
    return labels;
}

// Adds up an estimated advance for each byte and scales the sum by the font size. For "low 5" that
// is four times 0.64 and one 0.34, or 2.9 ems, which is 29 at font size 10.
double text_width(std::string_view text, double font_size) {
    // The widest advances among DejaVu Sans, Liberation Sans and the like, in
    // ems: DejaVu Sans is the widest, its capitals up to 0.79.
    double ems = 0;
    for (const char character : text) {
        // isupper is defined only for values an unsigned char can hold, and a plain char may be
        // negative for bytes beyond ASCII.
        const auto byte = static_cast<unsigned char>(character);
        if (std::isupper(byte) != 0) {
            ems += 0.8;
        } else if (std::string_view(" .,:;'!|").find(character) !=
                   std::string_view::npos) {
            ems += 0.34;
        } else if (std::string_view("-()[]").find(character) !=
                   std::string_view::npos) {
            ems += 0.4;
        } else if (std::string_view("=+<>~").find(character) !=
                   std::string_view::npos) {
            ems += 0.84;
        } else {
            // Digits, lower-case letters and whatever is left. The count goes by bytes, so a
            // character that takes several bytes in UTF-8 is counted once for each of them.
            ems += 0.64;
        }
    }
    return ems * font_size;
}

// A centred label reaches half its width towards its neighbour, so two labels need the sum of
// their halves plus 4 units of air. Labels 40 and 30 wide need 39 and collide at a spacing of 38.
bool labels_collide(const std::vector<std::string>& labels, double spacing,
                    double font_size) {
    // Starts at the second label, so that none or one never collides.
    for (std::size_t at = 1; at < labels.size(); ++at) {
        const double half_widths = (text_width(labels[at - 1], font_size) +
                                    text_width(labels[at], font_size)) /
                                   2;
        if (half_widths + 4 > spacing) {
            return true;
        }
    }
    return false;
}

// The ids are looked up across the whole page, so one copy serves every picture and a second would
// repeat them. The picture holding them has no size and is taken out of the flow, so it leaves no
// gap on the page.
std::string shared_definitions() {
    std::string text =
        "<svg width='0' height='0' style='position:absolute' "
        "aria-hidden='true'>"
        "<defs><pattern id='no-rule' width='6' height='6' "
        "patternUnits='userSpaceOnUse' patternTransform='rotate(45)'>"
        "<rect width='6' height='6' fill='#d9d9d9'/>"
        "<line x1='0' y1='0' x2='0' y2='6' stroke='#888' stroke-width='2'/>"
        "</pattern><linearGradient id='scale'>";
    // One gradient stop for each table entry, at offsets 0, 0.1 and so on to 1. The browser blends
    // linearly between them, as viridis does, so a bar filled with the gradient matches the
    // colours of the cells.
    for (std::size_t stop = 0; stop < viridis_stops.size(); ++stop) {
        const double fraction =
            static_cast<double>(stop) / static_cast<double>(viridis_stops.size() - 1);
        text.append("<stop offset='" + short_number(fraction) + "' stop-color='" +
                    viridis(fraction) + "'/>");
    }
    return text.append("</linearGradient></defs></svg>\n");
}

// Leaves the svg element open: the caller appends the contents and the closing tag. The viewBox
// repeats the size, so one unit is one pixel unless a style scales the picture. Title and
// attributes go in as they are, so they must already be fit for markup.
std::string svg_start(double width, double height, std::string_view title,
                      std::string_view attributes) {
    return "<svg width='" + short_number(width) + "' height='" + short_number(height) +
           "' viewBox='0 0 " + short_number(width) + " " + short_number(height) +
           "' role='img'" + (attributes.empty() ? "" : " ") + std::string(attributes) +
           "><title>" + std::string(title) + "</title>";
}

// `y` is the baseline of the text, not its top. Neither the text nor the attributes are escaped
// here, so text that may hold markup characters has to go through escaped_for_html first.
std::string text_at(double x, double y, std::string_view text,
                    std::string_view attributes) {
    return "<text x='" + short_number(x) + "' y='" + short_number(y) + "'" +
           std::string(attributes.empty() ? "" : " ") + std::string(attributes) + ">" +
           std::string(text) + "</text>";
}

// The baseline is fixed at 15, so the title belongs at the top of a picture, and what follows has
// to start below it.
std::string picture_title(double x, std::string_view title) {
    return text_at(x, 15, title, "font-size='14' font-weight='bold'");
}

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again. Text already escaped would be escaped twice, so call it once. Both kinds of quote are
// replaced, since the attributes written in this file stand in single quotes.
std::string escaped_for_html(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped.append("&amp;");
            break;
        case '<':
            escaped.append("&lt;");
            break;
        case '>':
            escaped.append("&gt;");
            break;
        case '"':
            escaped.append("&quot;");
            break;
        case '\'':
            escaped.append("&#39;");
            break;
        default:
            escaped.push_back(character);
        }
    }
    return escaped;
}
