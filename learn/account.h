// What rule_learn tells of its learning: a short summary for standard error,
// and, asked, an account of each situation where the play disagreed.
#pragma once

#include "learn/learning.h"

#include <string>
#include <vector>

/// The play files read, named as messages show them, by their place among
/// the files: a row's place is told as FILE:LINE.
using Play_Labels = std::vector<std::string>;

/// Lines without the program's name: the rows read and used, the rows left
/// out and why with their first places, the situations learned and those
/// where the play disagreed.
std::vector<std::string> summary(const Learner& learner, const Play_Labels& labels);

/// For each situation where rows gave more than one conclusion, in situation
/// order: the situation, the conclusion learned and the winning row's place,
/// then each conclusion with its rows and best degree.
std::string disagreements(const Learner& learner, const Play_Labels& labels);
