// Filling a C header's template: each placeholder, a word between two @,
// replaced in one pass by its value, so that no value is read again for
// placeholders and no placeholder can stand inside another.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A placeholder's word and what stands in its place.
using Template_Value = std::pair<std::string_view, std::string>;

/// `text` with each "@WORD@" replaced by WORD's value. Throws
/// std::logic_error on a word with no value or an @ left open: a fault of
/// the template, never of the user's input.
std::string filled(std::string_view text, const std::vector<Template_Value>& values);
