// rule_edit's description and command line: the rule files, which
// conclusion a situation keeps, the edits in their order, the first rule
// number, the output file, and whether only to tell what the edit would do.
#pragma once

#include "console/command_line.h"
#include "console/description.h"
#include "edit/edited_rules.h"
#include "rules/rule_base.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

const Program_Description& edit_description();

struct Edit_Command {
    Arguments_Read arguments;
    /// Nothing for the default, the last rule read.
    std::optional<Keep> keep;
    /// In command-line order.
    std::vector<Edit> edits;
    /// Nothing for the default, 0.
    std::optional<std::int32_t> start;
    /// Nothing, or "-", for standard output.
    std::optional<std::string> output;
    /// Tell what the edit would do instead of writing the rules.
    bool dry_run = false;
};

/// Its options, each bound to where in `command` its value goes.
Command_Grammar edit_grammar(Edit_Command& command);

/// --set PATTERN=TERM and --drop PATTERN, each added to `edits` in turn.
Complaint take_set(std::vector<Edit>& edits, const std::string& value);
Complaint take_drop(std::vector<Edit>& edits, const std::string& value);

Edit_Command read_edit_command(const std::vector<std::string>& arguments);
