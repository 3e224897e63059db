// What --dry-run tells instead of writing the rules: each conflict decided,
// each situation set, added or dropped, and how many of each.
#pragma once

#include "edit/edited_rules.h"
#include "rules/rule_base.h"

#include <string>

/// A line for each situation whose rules `keep` decides between, and for
/// each that the edits in `rules` set, add or drop, in situation order:
///   decide SDEF OWN BEH 1ST: ONEU (drops NEU)
///   set SDEF OWN BEH 2ND: NEU -> SOFF
///   add SDEF OWN BEH END: SOFF
///   drop DOFF OPP AHE END: DOFF
/// then, after a blank line when there are any, the count of each and of
/// the rules that would be written.
std::string edit_plan(const Rule_Base& base, Keep keep, const Edited_Rules& rules);
