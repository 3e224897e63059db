// The C headers of the tests: written by rule_export in-process for a few
// controllers, all included by one driver program, beside every standard
// header, that each compiler builds; and that driver's answers at any
// points.
#pragma once

#include "engine/controller.h"
#include "engine/evaluation.h"
#include "export/engine_formats.h"

#include <filesystem>
#include <string>
#include <vector>

/// A controller the headers hold: the function's name, its rule base and
/// the options rule_export is given besides --name; or, where `adjust` is
/// given, that controller changed as no option can change it, and its
/// header written from it directly.
struct Header_Case {
    std::string name;
    bool whole_base;
    std::vector<std::string> options;
    void (*adjust)(Controller& controller) = nullptr;
};

const std::vector<Header_Case>& header_cases();

/// The case named `name`; throws std::out_of_range when there is none.
const Header_Case& header_case_named(const std::string& name);

/// The controller rule_export makes for the case, as the engine builds it.
Controller controller_for(const Header_Case& header_case);

/// The reference points, and each premise at fuzzylite's tolerance exactly
/// from every foot and peak: where a comparison made wider than double, or
/// with a tolerance that is not the double 1e-6, tells another answer.
std::vector<Inputs> header_points(const Controller& controller);

/// Writes each case's header, NAME.h, into `folder`, with the name given by
/// --name except for desired_position, which is the default; in float where
/// `number` asks (--number float).
void write_headers(const std::filesystem::path& folder,
                   C_Number number = C_Number::double_number);

/// A compiler and its flags, for C or for C++; answers within `tolerance`
/// times the output range's larger end in size of the evaluator's, where 0
/// asks for every bit.
struct Compiler {
    std::string program;
    std::vector<std::string> flags;
    double tolerance = 0;

    /// The command line it is, for a failure message.
    std::string text() const;
};

/// gcc and clang as C99, g++ and clang++ as C++, every warning an error;
/// first the host's own C compiler as it comes.
const std::vector<Compiler>& compilers();

/// Writes the driver's source and compiles it, with every header, into
/// `folder`/driver; "" when that worked, else what the compiler said. The
/// headers in float are built with -Wdouble-promotion besides.
std::string build_driver(const std::filesystem::path& folder, const Compiler& compiler,
                         C_Number number = C_Number::double_number);

/// What the driver in `folder` answers with the case's function at `points`.
std::vector<double> driver_answers(const std::filesystem::path& folder,
                                   const Header_Case& header_case,
                                   const std::vector<Inputs>& points);

/// Whether `answer` is the evaluator's `ours` within `within`, or bit for bit
/// where it is 0; NaN only where NaN.
bool agrees(double answer, double ours, double within);

/// The larger end of the output range in size.
double output_magnitude(const Controller& controller);

/// The header in float's own points: the telling ones and as many again at
/// random over each input's range and a step beyond, each input rounded to
/// float, so that the evaluator is given what the header is. Left out are
/// those with an input within 1e-5 of a term's foot (1e-5 of its width,
/// where wider than 1), where a term may hold in one and not the other.
std::vector<Inputs> float_points(const Controller& controller);

/// Whether the float header's `answer` holds to the evaluator's `ours`: NaN
/// exactly where NaN, and else within 1e-4 of the output range's width,
/// beside rounding `ours` to float.
bool agrees_in_float(double answer, double ours, const Controller& controller);
