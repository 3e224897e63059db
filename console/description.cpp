// The usage line and --help, laid out from a program's description.
#include "console/description.h"

#include <algorithm>

namespace {

/// An option's help starts in the same column for every option of a
/// program: two blanks after the longest name and value that fits beside it.
constexpr std::size_t indent = 2;
constexpr std::size_t gap = 3;
constexpr std::size_t longest_label_beside = 20;

std::string label_of(const Option_Description& option) {
    return option.value.empty() ? option.name : option.name + " " + option.value;
}

std::vector<Option_Description> listed_options(const Program_Description& program) {
    std::vector<Option_Description> options = program.options;
    options.push_back({"--help", "", "print this help\n"});
    options.push_back({"--version", "", "print the version\n"});
    if (program.takes_files) {
        options.push_back({"--", "", "take every argument after it as a file name\n"});
    }
    return options;
}

std::size_t help_column(const std::vector<Option_Description>& options) {
    std::size_t longest = 0;
    for (const Option_Description& option : options) {
        const std::size_t length = label_of(option).size();
        if (length <= longest_label_beside) {
            longest = std::max(longest, length);
        }
    }
    return indent + longest + gap;
}

/// The option's label, then its help's lines from `column` on; a label too
/// long to stand beside its help stands on a line of its own.
std::string option_lines(const Option_Description& option, std::size_t column) {
    const std::string label = std::string(indent, ' ') + label_of(option);
    const bool beside = label_of(option).size() <= longest_label_beside;
    std::string text = beside ? label + std::string(column - label.size(), ' ')
                              : label + "\n" + std::string(column, ' ');
    for (std::size_t start = 0; start < option.help.size();) {
        const std::size_t end = option.help.find('\n', start);
        if (start > 0) {
            text.append(column, ' ');
        }
        text.append(option.help, start, end - start + 1);
        start = end + 1;
    }
    return text;
}

} // namespace

std::string usage_text(const Program_Description& program) {
    if (program.options.empty() && !program.takes_files) {
        return "usage: " + program.name + " [--help | --version]\n";
    }
    std::string line = "usage: " + program.name;
    for (const Option_Description& option : program.options) {
        line.append(" [").append(label_of(option)).append("]");
        line.append(option.repeatable ? "..." : "");
    }
    line.append(program.takes_files ? " FILE...\n" : "\n");
    return line + "       " + program.name + " --help | --version\n";
}

std::string help_text(const Program_Description& program) {
    const std::vector<Option_Description> options = listed_options(program);
    const std::size_t column = help_column(options);
    std::string text = usage_text(program) + "\n" + program.about + "\nOptions:\n";
    for (const Option_Description& option : options) {
        text.append(option_lines(option, column));
    }
    return text.append("\n").append(program.after);
}

std::vector<std::string> known_option_names(const Program_Description& program,
                                            bool with_end_of_options) {
    std::vector<std::string> names;
    for (const Option_Description& option : listed_options(program)) {
        if (option.name != "--" || with_end_of_options) {
            names.push_back(option.name);
        }
    }
    return names;
}
