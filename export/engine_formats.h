// The engine as text in the three exchange formats of fuzzy toolkits: FLL
// (fuzzylite), FCL (IEC 61131-7) and FIS (the MATLAB and GNU Octave toolbox).
#pragma once

#include "engine/controller.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Engine_Format : std::uint8_t { fll, fcl, fis };

/// The format named "fll", "fcl" or "fis".
std::optional<Engine_Format> format_named(std::string_view name);

/// The format that a file name's extension names, in either case.
std::optional<Engine_Format> format_of_file(std::string_view path);

std::string engine_text(const Controller& controller, Engine_Format format);

/// number_text with a decimal point before any exponent (`1.0e+09`), as an
/// IEC 61131-3 real literal has it.
std::string fcl_number_text(double value);
