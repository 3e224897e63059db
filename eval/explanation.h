// The account of one point for a person: the terms that hold there, the
// rules that fire and where they stand, each conclusion's strength, the
// answer, and, where no rule fires, why not.
#pragma once

#include "engine/evaluation.h"
#include "rules/rule_base.h"

#include <string>

/// What every account is told from.
struct Explained_Controller {
    const Rule_Base& base;
    const Controller& controller;
    const Evaluator& evaluator;
};

/// A paragraph: "At P,S,C,T:", then indented lines, the last of them
/// "Desired_Position: ANSWER" with the answer as the CSV writes it.
std::string explanation(const Explained_Controller& explained, const Inputs& inputs);
