// rule_writer: the dialogue, or what an option asks for.
#pragma once

#include "console/program.h"

/// Without arguments, the dialogue (see run_dialogue); --help or --version
/// print; an unknown option or any other word is told with the usage and
/// ends failed, touching no file.
extern const Program rule_writer;
