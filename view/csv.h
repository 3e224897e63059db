// The control surfaces' sample points as CSV, for scripts and spreadsheets.
#pragma once

#include "engine/surface.h"

#include <string>

/// A header line naming the five variables, then a line per point in the
/// order of `surfaces.values`: numbers that read back exactly, "nan" where no
/// rule fires.
std::string csv_text(const Surfaces& surfaces);
