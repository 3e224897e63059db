// The options of programs that settle or write a rule base: --keep's words,
// and --start, the number of the first rule written.
#pragma once

#include "console/description.h"
#include "rules/rule_base.h"

#include <cstdint>
#include <optional>
#include <string>

/// Takes "first" or "last" into `keep`, once.
Complaint take_keep(std::optional<Keep>& keep, const std::string& word);

/// --start N: rules are numbered from N, any 32-bit number; nothing where it
/// is not given, which is 0.
Option start_option(std::optional<std::int32_t>& start);
