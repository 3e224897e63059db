// The page that shows a rule base and the controller it makes: its counts
// and coverage map, the membership functions and the control surfaces, as
// one self-contained HTML file with inline SVG pictures and no script.
#pragma once

#include "engine/surface.h"

#include <cstdint>
#include <string>
#include <vector>

/// What rule_check counts in a rule base.
struct Rule_Base_Counts {
    std::uint64_t rules_read = 0;
    std::size_t files = 0;
    std::size_t situations_covered = 0;
    std::size_t conflicting_situations = 0;
    std::uint64_t repeated_rules = 0;
    std::size_t reused_numbers = 0;
    std::uint64_t malformed_lines = 0;
};

/// The Desired_Position terms the rules give each situation, in situation
/// order.
using Situation_Conclusions = std::vector<std::vector<Term>>;

struct Page_Input {
    /// The rule files, named as messages show them.
    std::vector<std::string> files;
    Rule_Base_Counts counts;
    Situation_Conclusions conclusions;
    /// Each conflict and the places of its rules, one text line each, as
    /// rule_check reports them.
    std::vector<std::string> conflict_lines;
    Membership_Functions terms;
    Surfaces surfaces;
};

/// The whole page; every text from outside is escaped for HTML.
std::string page_text(const Page_Input& input);

/// `text` safe inside HTML text and attribute values.
std::string escaped_for_html(std::string_view text);
