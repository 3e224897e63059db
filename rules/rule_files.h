// Reading rule files into a rule base, for every program that takes a rule
// base in: each malformed line and each file that cannot be read is told.
#pragma once

#include "console/messages.h"
#include "console/program.h"
#include "console/system_io.h"
#include "rules/rule_base.h"
#include "rules/rule_numbers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
/// `locked` is a file the program holds under an exclusive lock of its own,
/// which is read without a shared one.
Files_Read read_rule_files(const std::vector<std::string>& names, int standard_input,
                           Rule_Base& base, const Messages& messages,
                           const On_Rule& on_rule = {},
                           const std::optional<File_Identity>& locked = std::nullopt);

/// What a program reads a rule base for.
struct Rule_Reading {
    std::vector<std::string> files;
    /// -o's file, which may not be one of the files read: "it is a rule file
    /// being DONE".
    std::optional<std::string> output;
    std::string_view done;
    /// Whether a malformed line stops the program before it writes anything;
    /// otherwise it is only told.
    bool malformed_lines_stop = true;
    /// Whether the rule numbers' reuses are wanted.
    bool counts_numbers = false;
    /// A file read that the program holds under an exclusive lock.
    std::optional<File_Identity> locked = std::nullopt;
};

/// A rule base read whole, and the rule numbers it uses.
struct Read_Rule_Base {
    Rule_Base base;
    Rule_Numbers numbers;
};

/// Reads the rule base, telling each file that cannot be read and each
/// malformed line; then the status the program stops with, if it cannot go
/// on: failed when a file cannot be read or -o would write over one, faulty
/// when a line is malformed and that stops it.
std::optional<Exit_Status> read_rule_base(const Rule_Reading& reading,
                                          const Console& console, Read_Rule_Base& read);
