// A legend laid out from the top down: each part (a line of text, a row of
// swatches, a row of keys, a note wrapped to the width, or a drawing of its
// own) goes below the one before, so that no part's place is worked out by
// hand and the picture is as tall as its parts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// A coloured box with its label inside, in an ink that reads on it.
struct Swatch {
    std::string fill;
    std::string_view ink;
    std::string label;
};

/// A small box (a hatch, a mark) with what it means beside it.
struct Key {
    /// The box's attributes: fill='...' and any stroke.
    std::string box;
    /// Centred in the box; may be empty.
    std::string mark;
    std::string label;
};

class Legend {
public:
    /// `width` as drawn; `title` is read out by screen readers.
    Legend(double width, std::string title);

    /// The bold heading of a picture.
    void heading(std::string_view text);
    void line(std::string_view text, double font_size);
    /// `per_row` swatches a row, a row filled before the next starts.
    void swatches(const std::vector<Swatch>& swatches, std::size_t per_row,
                  double swatch_width);
    void keys(const std::vector<Key>& keys);
    /// Wrapped at spaces to the width, as many lines as it takes.
    void note(std::string_view text, double font_size);
    /// A part of `height` that `draw` makes, given the y of its top.
    void drawing(double height, const std::function<std::string(double top)>& draw);

    std::string svg() const;

private:
    /// Moves below a part whose last pixel is at `bottom`.
    void below(double bottom);

    double width_;
    std::string title_;
    std::string body_;
    double top_ = 0;
};
