// What every program's main does around its own work, so that each main is
// a few lines and every program starts and ends alike.
#pragma once

#include "console/command_line.h"
#include "console/messages.h"

#include <functional>
#include <optional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

struct Program {
    std::string_view name;
    /// What it does, as in "rule_check: cannot check: out of memory".
    std::string_view action;
    /// Whether a reader of standard output that goes away is told as a failed
    /// write, rather than ending the program quietly as a filter ends.
    bool outlives_its_reader;
};

/// A program's own work: its arguments, standard input as a stream over
/// descriptor 0 (which flushes `out` before it waits), and standard output.
using Program_Work = std::function<Exit_Status(
    const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
    const Messages& messages)>;

/// What the command line alone settles: the help or the version printed, or
/// a wrong command line told with the usage; nothing when the program has
/// work to do. A help or version that cannot be written ends `unwritten`.
std::optional<Exit_Status> settled_by_command_line(
    const Arguments_Read& read, std::string_view usage, std::string_view help,
    std::ostream& out, const Messages& messages,
    Exit_Status unwritten = Exit_Status::failed);

/// Reserves the standard descriptors, makes a file-size limit a failed write
/// rather than the end of the program, buffers standard input and output,
/// and tells running out of memory; returns the exit status.
int run_program(const Program& program, int argc, char** argv, const Program_Work& work);
