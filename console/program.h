// What every program's main does around its own work, so that each main is
// one line and every program starts and ends alike.
#pragma once

#include "console/command_line.h"
#include "console/description.h"
#include "console/messages.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

/// What a program's work is handed besides its arguments.
struct Console {
    /// Standard input as a stream, which flushes `out` before it waits.
    std::istream& in;
    /// Standard input's descriptor, for reading rule files from it.
    int input;
    std::ostream& out;
    /// Standard output's descriptor, so that a program can tell when it is
    /// one of the files it reads; -1 when there is none to look at.
    int output;
    const Messages& messages;
};

using Program_Work = Exit_Status (*)(const std::vector<std::string>& arguments,
                                     const Console& console);

struct Program {
    const Program_Description& (*describe)();
    Program_Work work;
};

/// What the command line alone settles: the help or the version printed, or
/// a wrong command line told with the usage; nothing when the program has
/// work to do. A help or version that cannot be written ends `unwritten`.
std::optional<Exit_Status>
settled_by_command_line(const Arguments_Read& read, const Console& console,
                        Exit_Status unwritten = Exit_Status::failed);

/// Reserves the standard descriptors, makes a file-size limit a failed write
/// rather than the end of the program, buffers standard input and output,
/// runs the program's work and tells running out of memory; returns the exit
/// status.
int run_program(const Program& program, int argc, char** argv);
