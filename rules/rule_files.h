// Reading rule files into a rule base, for every program that takes a rule
// base in: each malformed line and each file that cannot be read is told.
#pragma once

#include "console/messages.h"
#include "console/system_io.h"
#include "rules/rule_base.h"

#include <functional>
#include <string>
#include <vector>

/// What reading the files came to, besides the rules.
struct Files_Read {
    /// False when a file could not be read through.
    bool all_read = true;
    /// The regular files read, so that an output file can be told from them.
    std::vector<File_Identity> identities;
};

/// Sees each rule as it is read, for what the rule base does not keep.
using On_Rule = std::function<void(const Rule&, const Rule_Place&)>;

/// Reads the files one after another into `base`; the name "-" reads
/// `standard_input`. Every file is read, even after one that cannot be, so
/// that each such file is told. A regular file is read under a shared lock,
/// so that a pass another program is appending is seen whole or not at all.
Files_Read read_rule_files(const std::vector<std::string>& names, int standard_input,
                           Rule_Base& base, const Messages& messages,
                           const On_Rule& on_rule = {});
