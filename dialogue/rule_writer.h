// rule_writer's command line: the dialogue, or what an option asks for.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

/// Runs rule_writer on its command-line arguments: without any, the dialogue
/// (see run_dialogue); --help or --version print and return 0; an unknown
/// option or any other word is told with the usage and returns 2, touching
/// no file.
int run_rule_writer(const std::vector<std::string>& arguments, std::istream& in,
                    std::ostream& out, std::ostream& err);
