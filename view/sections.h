// The page's sections, each written by a file of its own, and what they
// share: the one colour scale of the answers, the terms' colours on it, and
// how a value is named.
#pragma once

#include "view/view.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

Colour_Scale colour_scale(const Controller& controller);

/// Each Desired_Position term's colour: its peak's place on the scale.
struct Term_Colours {
    std::vector<double> fractions;

    Term_Colours(const Controller& controller, const Colour_Scale& scale);
};

/// A value as the page names it: the term whose peak it is, with the peak
/// ("OWN = 0"), or else `label`.
std::string value_named(const Controller& controller, Variable variable, double value,
                        const std::string& label);

/// Where a surface's inputs stand: the two axes, and the two inputs whose
/// values make the panels, slowest first.
struct Panel_Inputs {
    Variable across;
    Variable down;
    std::array<Variable, 2> panels;
};

Panel_Inputs panel_inputs(const Surface_Grid& grid);

/// Where a panel's cells stand in its picture, in the picture's units.
struct Surface_Geometry {
    double left;
    double top;
    double cell_width;
    double cell_height;
};

Surface_Geometry surface_geometry(const View& view, const Colour_Scale& scale);

/// The most files a section names before "(+N more)": a page over thousands
/// of files stays within its size.
constexpr std::size_t files_named = 20;

/// The suite's version, the files, --keep, each --range, the axes and holds.
std::string made_section(const View& view);

/// Try a point: the controller evaluated in the browser, hidden without a
/// script.
std::string live_section(const View& view);

/// The controller as data and the script that evaluates it, both inline, at
/// the end of the page: the script takes the panels the page has drawn.
std::string live_scripts(const View& view, const Surface_Geometry& geometry);

/// The counts, and the coverage map with its legend.
std::string glance_section(const View& view, const Colour_Scale& scale);

/// The colour scale and the matrix of surface panels.
std::string surface_section(const View& view, const Colour_Scale& scale);

/// The style the surfaces' matrix needs: where its scroll cue shows.
std::string surface_style(const View& view, const Colour_Scale& scale);

/// Each situation whose rules disagree, with their places.
std::string conflict_section(const View& view);

/// The terms of the five variables as triangles.
std::string membership_section(const View& view, const Colour_Scale& scale);
