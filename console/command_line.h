// Reading a program's command line by its option rows, the same way in every
// program: options, file names, "-" and "--", and --help and --version, which
// win whatever else is given. No I/O happens here.
#pragma once

#include "console/description.h"
#include "console/messages.h"

#include <optional>
#include <string>
#include <vector>

/// The words of a command line that are not options, or what is wrong.
struct Arguments_Read {
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
    /// What --help or --version prints, when either is given.
    std::string printed;
    std::optional<Failure> error;
    /// The usage, told with a wrong command line.
    std::string usage;

    /// Whether the program only prints its help or version.
    bool only_prints() const { return help || version; }
};

/// -o FILE: the output's file name, once; `more` is said after the row's own
/// help ("FILE.csv writes the CSV").
Option output_option(std::optional<std::string>& output, std::string_view more = "");

/// Each option's value goes where its row says.
Arguments_Read read_arguments(const std::vector<std::string>& arguments,
                              const Command_Grammar& grammar);
