// Reading the option that settles a rule base's conflicts: --keep.
#pragma once

#include "console/command_line.h"
#include "rules/rule_base.h"

#include <optional>
#include <string>

/// Takes "first" or "last" into `keep`, once.
Complaint take_keep(std::optional<Keep>& keep, const std::string& word);
