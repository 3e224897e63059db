// rule_writer: the dialogue, or what an option asks for.
#pragma once

#include "console/messages.h"

#include <iosfwd>
#include <string>
#include <vector>

/// Runs rule_writer on its command-line arguments: without any, the dialogue
/// (see run_dialogue); --help or --version print; an unknown option or any
/// other word is told with the usage and returns failed, touching no file.
Exit_Status run_rule_writer(const std::vector<std::string>& arguments, std::istream& in,
                            std::ostream& out, const Messages& messages);
