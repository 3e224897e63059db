// The model from a rule base and the options.
#include "engine/controller.h"

Controller controller_of(const Rule_Base& base, const Controller_Options& options) {
    Controller controller;
    controller.terms = membership_functions(options.spans);
    controller.rules = base.distinct_rules(options.keep);
    controller.clamp = options.clamp;
    if (options.default_value) {
        controller.default_value = *options.default_value;
    }
    return controller;
}
