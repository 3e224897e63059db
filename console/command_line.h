// Reading a program's command line into what it asks for, the same way in
// every program: options, file names, "-" and "--", and --help and
// --version, which win whatever else is given. No I/O happens here.
#pragma once

#include "console/description.h"
#include "console/messages.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What is wrong with an option's value, or "" when nothing is.
using Complaint = std::string;

/// An option that takes a value: "--name VALUE" or "--name=VALUE"; "-o"
/// takes only the first form.
struct Valued_Option {
    std::string_view name;
    std::function<Complaint(const std::string& value)> take;
};

/// An option that stands alone.
struct Flag_Option {
    std::string_view name;
    bool* set;
};

/// What a program takes on its command line: the options its description
/// lists, each bound to where its value goes.
struct Command_Grammar {
    const Program_Description& program;
    std::vector<Flag_Option> flags;
    std::vector<Valued_Option> valued;
};

/// The words of a command line that are not options, or what is wrong.
struct Arguments_Read {
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
    std::optional<Failure> error;

    /// Whether the program only prints its help or version.
    bool only_prints() const { return help || version; }
};

/// Takes -o's file name into `output`, once.
Complaint take_output(std::optional<std::string>& output, const std::string& name);

/// Throws std::logic_error when the grammar binds other options than the
/// description lists, which no command line could cause.
Arguments_Read read_arguments(const std::vector<std::string>& arguments,
                              const Command_Grammar& grammar);
