// The page that shows a rule base and the controller it makes: its counts
// and coverage map, the membership functions and the control surfaces, as
// one self-contained HTML file with inline SVG pictures and no script.
#pragma once

#include "engine/controller.h"
#include "engine/surface.h"
#include "rules/report.h"
#include "rules/rule_base.h"

#include <string>
#include <vector>

struct Page_Input {
    /// The rule base as read: its files, what each situation's rules give,
    /// and where they stand.
    const Rule_Base& base;
    std::vector<Count> counts;
    std::vector<Conflict> conflicts;
    const Controller& controller;
    const Surfaces& surfaces;
    /// How the controller and its surfaces came about, which the page says.
    const Controller_Options& options;
    const Surface_Axes& axes;
};

/// The whole page; every text from outside is escaped for HTML.
std::string page_text(const Page_Input& input);
