// Names listed in a sentence: "A", "A and B", "A, B and C".
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The names separated by `joint`, with `last_joint` (" and ", " or ") before
/// the last.
std::string listed(const std::vector<std::string_view>& names,
                   std::string_view last_joint = " and ",
                   std::string_view joint = ", ");
