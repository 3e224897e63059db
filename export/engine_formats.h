// The controller as an engine in the exchange formats of fuzzy toolkits:
// FLL (fuzzylite), FCL (IEC 61131-7) and FIS (the MATLAB and GNU Octave
// toolbox), and as a C header, one row each of rule_export's table of
// formats.
#pragma once

#include "console/output_format.h"
#include "engine/controller.h"

#include <string>
#include <string_view>

/// The C header's function where --name gives no other.
constexpr std::string_view default_c_name = "desired_position";

/// The numbers of the C header: double, as the evaluation computes; or
/// float, with a fixed-point centroid, for small machines.
enum class C_Number { double_number, float_number };

/// What a format is given to write.
struct Engine_Source {
    const Controller& controller;
    /// The C header's function, which every name it defines begins with.
    std::string_view name = default_c_name;
    /// How rule_export was run, which a C header tells in its comment.
    std::string_view command_line = {};
    C_Number number = C_Number::double_number;
};

struct Engine_Writer {
    std::string (*text)(const Engine_Source& source);
    /// Whether the format can say that an input beyond its range is taken at
    /// the nearest end (--clamp), and what to answer where no rule fires
    /// (--default).
    bool holds_clamp;
    bool holds_default;
    /// Whether the format has a function whose name --name chooses, and
    /// whose numbers --number chooses.
    bool holds_name;
};

using Engine_Format = Output_Format<Engine_Writer>;

/// FLL first: it is written when nothing chooses another.
extern const Format_Table<Engine_Format> engine_formats;

/// number_text with a decimal point before any exponent (`1.0e+09`), as an
/// IEC 61131-3 real literal has it.
std::string fcl_number_text(double value);
