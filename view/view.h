// What rule_view writes its page or its CSV from: the rule base as read, the
// controller it makes, the surfaces sampled from it, and the options that
// made them, which the page says.
#pragma once

#include "engine/controller.h"
#include "engine/surface.h"
#include "rules/rule_base.h"
#include "rules/rule_numbers.h"

struct View {
    /// The rule base as read: its files, what each situation's rules give,
    /// and where they stand.
    const Rule_Base& base;
    const Rule_Numbers& numbers;
    const Controller& controller;
    const Surfaces& surfaces;
    /// How the controller and its surfaces came about, for the page to say.
    const Controller_Options& options;
    const Surface_Axes& axes;
};
