// What a program is, said once: its name, what it does, and its options, each
// a row holding its name, its help and where its value goes. Its usage line,
// its --help, the options it knows and the reading of its command line are
// all made from these rows.
#pragma once

#include "console/messages.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What is wrong with an option's value, or "" when nothing is.
using Complaint = std::string;

/// Where an option's value goes: it takes the value and says what is wrong
/// with it. A flag's is handed "".
using Take_Value = std::function<Complaint(const std::string& value)>;

/// Whether an option may be given more than once.
enum class Repeats : bool { no, yes };

/// One option: what --help says of it and where its value goes.
struct Option {
    std::string name; ///< "--keep", "-o"
    /// What it takes ("first|last", "FILE"); empty for a flag.
    std::string value;
    /// One paragraph, which --help lays out beside the name.
    std::string help;
    Take_Value take;
    Repeats repeats = Repeats::no;
};

/// A flag's binding: `flag` is set when the flag is given.
Take_Value sets(bool& flag);

/// `option` with `note` in brackets after its help: "(fll and c only)".
Option noted(Option option, std::string_view note);

/// Whether a program reads files named on its command line.
enum class Takes_Files : bool { no, yes };

/// What a reader of standard output that goes away does: ends the program
/// quietly, as it ends a filter, or makes a write fail and be told.
enum class Reader_Gone : bool { ends_it, is_a_failed_write };

/// The files a program reads: rule files for most.
struct Files_Taken {
    std::string word = "FILE";
    std::string kind = "rule file";
};

struct Program_Description {
    std::string name;
    /// What it does, as in "cannot check: no rule file named" and "cannot
    /// check: out of memory".
    std::string action;
    Takes_Files takes_files = Takes_Files::yes;
    /// --help's text before the options, and after them; each ends in a line
    /// end.
    std::string about = {};
    std::string after = {};
    Reader_Gone reader_gone = Reader_Gone::ends_it;
    /// What its files are, as its usage names them ("FILE...") and as
    /// "cannot check: no rule file named" tells their absence.
    Files_Taken files = {};
};

/// What a program takes on its command line: its options in the order its
/// usage lists them (--help, --version and "--" are every program's and are
/// not listed), and what only the whole line tells.
struct Command_Grammar {
    const Program_Description& program;
    std::vector<Option> options;
    /// What is wrong with the line as a whole once every option and file is
    /// taken (two options that do not fit together, nothing to do), if
    /// anything; it is handed the files named.
    std::function<std::optional<Failure>(const std::vector<std::string>& files)> whole =
        {};
};

/// "usage: NAME [OPTION VALUE]... FILE...", then the line of --help and
/// --version.
std::string usage_text(const Command_Grammar& grammar);

/// The usage, the text before the options, every option with its help (the
/// ones every program takes too), and the text after them.
std::string help_text(const Command_Grammar& grammar);

/// The options a program knows, in the order --help lists them: its own,
/// then --help and --version (and "--" for one that takes files, when
/// `with_end_of_options`).
std::vector<std::string> known_option_names(const Command_Grammar& grammar,
                                            bool with_end_of_options = false);
