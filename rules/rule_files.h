// Reading rule files into a rule base, for every program that takes a rule
// base in: each malformed line and each file that cannot be read is told.
#pragma once

#include "console/command_line.h"
#include "console/messages.h"
#include "console/output_file.h"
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

/// Whether a malformed line stops a program before it writes anything, or
/// is only told.
enum class Malformed_Lines : bool { stop, are_told };

/// Whether a program wants the reuses of rule numbers counted.
enum class Rule_Numbers_Counted : bool { no, yes };

/// Where -o's file may stand: apart from the files read, or as one of them,
/// replaced in place; then it is held under an exclusive lock from before it
/// is read until it is replaced.
enum class Output_Place : bool { apart, among_files_read };

/// How a program reads its rule base.
struct Rule_Reading {
    /// What it does to the files, as in "it is a rule file being DONE".
    std::string_view done;
    Malformed_Lines malformed_lines = Malformed_Lines::stop;
    Rule_Numbers_Counted numbers = Rule_Numbers_Counted::no;
    Output_Place output = Output_Place::apart;
};

/// A rule base read whole, and the rule numbers it uses.
struct Read_Rule_Base {
    Rule_Base base;
    Rule_Numbers numbers;
    /// -o's file where it may be one of the files read.
    std::optional<Replacement_Lock> lock;
};

/// The step a program that reads a rule base begins with: what its command
/// line alone settles (the help, the version, a wrong line) is done; then the
/// files named are read, each that cannot be read told and each malformed
/// line. Returns the status the program stops with, if it cannot go on:
/// failed when a file cannot be read or -o would write over one, faulty when
/// a line is malformed and that stops it.
std::optional<Exit_Status> read_rule_base(const Arguments_Read& command,
                                          const std::optional<std::string>& output,
                                          const Rule_Reading& reading,
                                          const Console& console, Read_Rule_Base& read);
