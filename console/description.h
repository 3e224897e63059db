// What a program is, said once: its name, what it does, and its options with
// their help. Its usage line, its --help and the list of options it knows are
// all made from this.
#pragma once

#include <string>
#include <vector>

struct Option_Description {
    std::string name;  ///< "--keep", "-o"
    std::string value; ///< what it takes ("first|last", "FILE"); empty for a flag
    /// Its lines in --help, each ending in a line end.
    std::string help;
    bool repeatable = false;
};

struct Program_Description {
    std::string name;
    /// What it does, as in "cannot check: no rule file named" and "cannot
    /// check: out of memory".
    std::string action;
    /// Whether it reads rule files named on its command line.
    bool takes_files = true;
    /// --help's text before the options, and after them; each ends in a line
    /// end.
    std::string about;
    /// In the order the usage line lists them; --help, --version and "--"
    /// are every program's and are not listed here.
    std::vector<Option_Description> options;
    std::string after;
    /// Whether a reader of standard output that goes away is told as a
    /// failed write, rather than ending the program quietly as a filter ends.
    bool outlives_its_reader = false;
};

/// "usage: NAME [OPTION VALUE]... FILE...", then the line of --help and
/// --version.
std::string usage_text(const Program_Description& program);

/// The usage, the text before the options, every option with its help (the
/// ones every program takes too), and the text after them.
std::string help_text(const Program_Description& program);

/// The options a program knows, in the order --help lists them: its own,
/// then --help and --version (and "--" for one that takes files, when
/// `with_end_of_options`).
std::vector<std::string> known_option_names(const Program_Description& program,
                                            bool with_end_of_options = false);
