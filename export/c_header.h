// The controller as one C header: a static inline function that answers what
// the evaluation answers, bit for bit, from constant tables, with no library.
#pragma once

#include "export/engine_formats.h"

#include <string>

/// The header whose function is `source.name`, in the numbers
/// `source.number` asks for.
std::string c_header_text(const Engine_Source& source);

/// The header for small machines: single precision throughout, a
/// fixed-point centroid, and its tables in flash where the machine keeps
/// program memory apart.
std::string c_float_header_text(const Engine_Source& source);
