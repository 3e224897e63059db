// The controller as one C header: a static inline function that answers what
// the evaluation answers, bit for bit, from constant tables, with no library.
#pragma once

#include "export/engine_formats.h"

#include <string>

/// The header whose function is `source.name`.
std::string c_header_text(const Engine_Source& source);
