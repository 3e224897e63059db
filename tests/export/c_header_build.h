// The C headers of the tests: written by rule_export in-process for a few
// controllers, all included by one driver program that each compiler builds,
// and that driver's answers at any points.
#pragma once

#include "engine/controller.h"
#include "engine/evaluation.h"

#include <filesystem>
#include <string>
#include <vector>

/// A controller the headers hold: the function's name, its rule base and
/// the options rule_export is given besides --name.
struct Header_Case {
    std::string name;
    bool whole_base;
    std::vector<std::string> options;
};

const std::vector<Header_Case>& header_cases();

/// The controller rule_export makes for the case, as the engine builds it.
Controller controller_for(const Header_Case& header_case);

/// Writes each case's header, NAME.h, into `folder`, with the name given by
/// --name except for desired_position, which is the default.
void write_headers(const std::filesystem::path& folder);

/// A compiler and its flags, for C or for C++.
struct Compiler {
    std::string program;
    std::vector<std::string> flags;
};

const std::vector<Compiler>& compilers();

/// Writes the driver's source and compiles it, with every header, into
/// `folder`/driver; "" when that worked, else what the compiler said.
std::string build_driver(const std::filesystem::path& folder, const Compiler& compiler);

/// What the driver in `folder` answers with the case's function at `points`.
std::vector<double> driver_answers(const std::filesystem::path& folder,
                                   const Header_Case& header_case,
                                   const std::vector<Inputs>& points);
