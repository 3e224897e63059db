// The controller as one C header: a static inline function that answers what
// the evaluation answers, bit for bit, from constant tables, with no library.
#pragma once

#include "export/engine_formats.h"

#include <string>
#include <string_view>

/// The header whose function is `source.name`.
std::string c_header_text(const Engine_Source& source);

/// Why `name` cannot be the function's name, or "" when it can: it must be
/// an identifier of C and C++ that neither reserves, nor a keyword of either.
std::string why_not_a_c_name(std::string_view name);
