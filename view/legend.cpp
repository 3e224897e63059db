// The legend's parts, each placed at the top left free below the last.
#include "view/legend.h"

#include "view/drawing.h"

namespace {

/// Room between one part and the next.
constexpr double part_gap = 8;
// Left edge of the parts laid out here, the space kept at the right when a note is wrapped, and
// the space below the last part.
constexpr double margin = 4;
/// A line of text's height for its font size.
constexpr double line_height = 1.3;
// Goes with the label's baseline, set 14 below the top of the box in swatches().
constexpr double swatch_height = 20;
constexpr double swatch_gap = 4;
constexpr double key_width = 30;
// Goes with the baseline 13 below the top that a key's mark and label share.
constexpr double key_height = 17;
constexpr double key_font = 10;

// Fills each line with as many words as fit by text_width's estimate. A word wider than the whole
// line is not broken but stands on a line of its own. Empty text gives one empty line.
std::vector<std::string> wrapped(std::string_view text, double font_size,
                                 double width) {
    // Begins with an empty line, so that there is a last line to extend from the first word on.
    std::vector<std::string> lines{""};
    std::size_t start = 0;
    while (start < text.size()) {
        // The last word has no space after it, so it ends with the text. `start` then moves past
        // the end and the loop stops.
        const std::size_t space = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, space - start);
        std::string longer = lines.back();
        longer.append(longer.empty() ? "" : " ").append(word);
        // The first word of a line is taken whatever its width; otherwise an overlong first word
        // would leave an empty line above it.
        if (!lines.back().empty() && text_width(longer, font_size) > width) {
            lines.emplace_back(word);
        } else {
            lines.back() = longer;
        }
        start = space + 1;
    }
    return lines;
}

} // namespace

// Only the width is given. The height follows from the parts added before svg() is called.
Legend::Legend(double width, std::string title)
    : width_(width), title_(std::move(title)) {}

// Each part ends by calling this, and svg() relies on it: it takes the last gap off again to find
// where the parts end.
void Legend::below(double bottom) {
    top_ = bottom + part_gap;
}

// picture_title has a fixed baseline and ignores top_, so a heading has to be the first part. The
// next one then starts at 28.
void Legend::heading(std::string_view text) {
    body_.append(picture_title(margin, text));
    below(20);
}

// The baseline lies 1.2 font sizes below the top: at size 10 from top 0 it is 12, and the next
// part starts at 20. Letters that reach below the baseline use the gap.
void Legend::line(std::string_view text, double font_size) {
    const double baseline = top_ + font_size * 1.2;
    body_.append(
        text_at(margin, baseline, text, "font-size='" + short_number(font_size) + "'"));
    below(baseline);
}

// `per_row` must be at least 1, as it divides the index. With no swatches nothing is drawn, though
// the next part still moves down by one gap.
void Legend::swatches(const std::vector<Swatch>& swatches, std::size_t per_row,
                      double swatch_width) {
    double bottom = top_;
    for (std::size_t index = 0; index < swatches.size(); ++index) {
        const Swatch& swatch = swatches[index];
        // A row is filled before the next starts.
        const std::size_t row = index / per_row;
        const std::size_t column = index % per_row;
        const double x = margin + static_cast<double>(column) * swatch_width;
        const double y = top_ + static_cast<double>(row) * (swatch_height + swatch_gap);
        // Boxes are 3 narrower than their share of the row, which leaves space between them. The
        // label's centre is moved 1.5 to the left to match the narrower box.
        body_.append("<rect x='" + short_number(x) + "' y='" + short_number(y) +
                     "' width='" + short_number(swatch_width - 3) + "' height='" +
                     short_number(swatch_height) + "' fill='" + swatch.fill + "'/>" +
                     text_at(x + swatch_width / 2 - 1.5, y + 14, swatch.label,
                             "fill='" + std::string(swatch.ink) +
                                 "' font-size='10' text-anchor='middle'"));
        bottom = y + swatch_height;
    }
    below(bottom);
}

// All keys stand in one row, which is not wrapped, so together they have to fit the legend's
// width.
void Legend::keys(const std::vector<Key>& keys) {
    double x = margin;
    for (const Key& key : keys) {
        body_.append("<rect x='" + short_number(x) + "' y='" + short_number(top_) +
                     "' width='" + short_number(key_width) + "' height='" +
                     short_number(key_height) + "' " + key.box + "/>");
        const double baseline = top_ + 13;
        if (!key.mark.empty()) {
            body_.append(text_at(x + key_width / 2, baseline, key.mark,
                                 "font-size='10' font-weight='bold' "
                                 "text-anchor='middle'"));
        }
        body_.append(text_at(x + key_width + 4, baseline, key.label,
                             "font-size='" + short_number(key_font) + "'"));
        // Past the box, the space before the label, the label's estimated width and 16 before the
        // next key. For "no rule" at size 10 the label counts 41.8, so x moves on by 91.8.
        x += key_width + 4 + text_width(key.label, key_font) + 16;
    }
    below(top_ + key_height);
}

// Wraps to the width less both margins, then sets one text element for each line.
void Legend::note(std::string_view text, double font_size) {
    double baseline = top_ + font_size;
    for (const std::string& part : wrapped(text, font_size, width_ - 2 * margin)) {
        body_.append(text_at(margin, baseline, part,
                             "font-size='" + short_number(font_size) + "'"));
        baseline += font_size * line_height;
    }
    // The loop leaves the baseline one line too low, so that step is taken back, and 0.3 of the
    // font size is added for letters reaching below it. Two lines at size 9 from top 0 have
    // baselines 9 and 20.7, and the part ends at 23.4.
    below(baseline - font_size * line_height + font_size * 0.3);
}

// Calls `draw` at once and keeps only its text. Nothing measures the drawing, so `height` has to
// cover it or the next part would overlap it.
void Legend::drawing(double height,
                     const std::function<std::string(double top)>& draw) {
    body_.append(draw(top_));
    below(top_ + height);
}

// The height is the end of the last part plus a margin, so at least one part has to be added
// first.
std::string Legend::svg() const {
    return svg_start(width_, top_ - part_gap + margin, title_) + body_ + "</svg>";
}
