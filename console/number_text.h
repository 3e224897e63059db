// Numbers as text that reads back exactly, the same in every locale.
#pragma once

#include <string>

/// The shortest text that reads back as exactly `value`; -0 is written 0.
std::string number_text(double value);
