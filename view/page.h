// The page that shows a rule base and the controller it makes: its counts
// and coverage map, the control surfaces, the conflicts and the membership
// functions, as one self-contained HTML file with inline SVG pictures and no
// script.
#pragma once

#include "view/view.h"

#include <string>

/// The whole page; every text from outside is escaped for HTML.
std::string page_text(const View& view);
