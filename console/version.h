// The suite's version, which every program gives for --version.
#pragma once

#include <string_view>

/// The version of the suite, as "MAJOR.MINOR.PATCH", from the build.
std::string_view suite_version();
