// The options that shape a controller, one row each, which every program
// that builds a controller takes from here: --range, --keep, --clamp and
// --default. A program lists the rows it takes, in its usage's order.
#pragma once

#include "console/description.h"
#include "engine/controller.h"
#include "engine/membership.h"

#include <optional>
#include <string>

/// Takes "VARIABLE=LOW:HIGH" into `spans`, once a variable.
Complaint take_range(Peak_Spans& spans, const std::string& range);

/// Takes a finite number into `value`, once.
Complaint take_default(std::optional<double>& value, const std::string& text);

/// --range VARIABLE=LOW:HIGH, once a variable.
Option range_option(Controller_Options& options);

/// --keep first|last: a conflict gives only its first or last rule's
/// conclusion.
Option keep_option(Controller_Options& options);

/// --clamp: an input beyond its range is taken at the nearest end.
Option clamp_option(Controller_Options& options);

/// --default VALUE: the answer where no rule fires.
Option default_option(Controller_Options& options);
