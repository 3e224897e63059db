// Reading the options that shape a controller: --range, --default.
#pragma once

#include "console/command_line.h"
#include "engine/membership.h"

#include <optional>
#include <string>

/// Takes "VARIABLE=LOW:HIGH" into `spans`, once a variable.
Complaint take_range(Peak_Spans& spans, const std::string& range);

/// Takes a finite number into `value`, once.
Complaint take_default(std::optional<double>& value, const std::string& text);
