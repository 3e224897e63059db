// rule_view's description and command line: the rule files, the
// controller's options, the format and the output file.
#pragma once

#include "console/command_line.h"
#include "console/description.h"
#include "console/output_format.h"
#include "engine/controller.h"
#include "engine/surface.h"
#include "rules/report.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

/// What the page or the CSV is written from.
struct View {
    const Rule_Base& base;
    const Rule_Numbers& numbers;
    const Controller& controller;
    const Surfaces& surfaces;
};

using View_Writer = std::string (*)(const View& view);
using View_Format = Output_Format<View_Writer>;

/// The page first: it is written when nothing chooses another.
extern const std::array<View_Format, 2> view_formats;

const Program_Description& view_description();

struct View_Command {
    Arguments_Read arguments;
    Controller_Options controller;
    bool csv = false;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;

    const View_Format& chosen_format() const {
        return ::chosen_format(view_formats, csv ? format_named(view_formats, "csv") : nullptr,
                               output);
    }
};

View_Command read_view_command(const std::vector<std::string>& arguments);
