// Rule bases that tests have the built rule_writer write: its passes, and the
// session that types them.
#pragma once

#include "rules/rule_base.h"

#include <string>
#include <vector>

/// A pass of rule_writer: the menu codes of puck, possession and conclusion.
struct Pass {
    int puck;
    int possession;
    int desired;
};

/// Every puck position and possession, the conclusions running through all
/// seven; then one pass again, and one that contradicts an earlier one.
std::vector<Pass> whole_base();

/// The edge terms of Desired_Position, whose triangles a range cuts in half,
/// a Possession NEU beside a Puck_Position NEU, and most situations without
/// a rule.
std::vector<Pass> partial_base();

/// The session that writes `passes` into rules.txt, numbered on from 0.
std::string session_for(const std::vector<Pass>& passes);

/// The rule lines that `passes` give, as rule_writer writes them into one
/// file.
std::string rule_file_of(const std::vector<Pass>& passes);

/// The rule base that file forms, read as "rules.txt".
Rule_Base rule_base_of(const std::vector<Pass>& passes);
