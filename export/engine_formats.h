// The controller as an engine in the exchange formats of fuzzy toolkits:
// FLL (fuzzylite), FCL (IEC 61131-7) and FIS (the MATLAB and GNU Octave
// toolbox), one row each of rule_export's table of formats.
#pragma once

#include "console/output_format.h"
#include "engine/controller.h"

#include <array>
#include <string>

using Engine_Writer = std::string (*)(const Controller& controller);
using Engine_Format = Output_Format<Engine_Writer>;

/// FLL first: it is written when nothing chooses another.
extern const std::array<Engine_Format, 3> engine_formats;

/// number_text with a decimal point before any exponent (`1.0e+09`), as an
/// IEC 61131-3 real literal has it.
std::string fcl_number_text(double value);
