// The pieces every picture on the page is drawn with: the colour scale,
// numbers for coordinates, SVG elements and text made safe for HTML.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Where `fraction` (0 to 1) falls on the viridis scale, as #rrggbb.
std::string viridis(double fraction);

/// Text on the dark half of the scale is white, on the light half black.
std::string_view ink_on(double fraction);

/// A number for a coordinate or a tick: short, with a point in every locale.
std::string short_number(double value, int digits = 5);

/// Labels of increasing values, each with as few digits as set it apart
/// from its neighbours: plain decimals where they stay short, else
/// significant digits with an exponent.
std::vector<std::string> distinct_labels(const std::vector<double>& values);

/// How wide `text` stands at most at `font_size` in the common sans-serif
/// faces, for margins that leave no label cut.
double text_width(std::string_view text, double font_size);

/// Whether labels centred `spacing` apart would run into each other side by
/// side, so that every other one goes a line lower.
bool labels_collide(const std::vector<std::string>& labels, double spacing,
                    double font_size);

/// The hatch of "no rule" (url(#no-rule)) and the colour scale's gradient
/// (url(#scale)), defined once for every picture on the page.
std::string shared_definitions();

/// An SVG picture's start, its title read out by screen readers, and any
/// other `attributes`.
std::string svg_start(double width, double height, std::string_view title,
                      std::string_view attributes = "");

std::string text_at(double x, double y, std::string_view text,
                    std::string_view attributes = "");

/// The bold heading inside a picture.
std::string picture_title(double x, std::string_view title);

/// `text` safe inside HTML text and attribute values.
std::string escaped_for_html(std::string_view text);
