// The usage line and --help, laid out from a program's option rows.
#include "console/description.h"

#include <algorithm>

namespace {

/// An option's help starts in the same column for every option of a
/// program: two blanks after the longest name and value that fits beside it.
constexpr std::size_t indent = 2;
constexpr std::size_t gap = 3;
constexpr std::size_t longest_label_beside = 20;
/// Help lines end by this column, so that --help reads in 80 columns.
constexpr std::size_t help_line_end = 74;

std::string label_of(const Option& option) {
    return option.value.empty() ? option.name : option.name + " " + option.value;
}

std::vector<Option> listed_options(const Command_Grammar& grammar) {
    std::vector<Option> options = grammar.options;
    options.push_back({"--help", "", "print this help", {}});
    options.push_back({"--version", "", "print the version", {}});
    if (grammar.program.takes_files == Takes_Files::yes) {
        options.push_back(
            {"--", "", "take every argument after it as a file name", {}});
    }
    return options;
}

std::size_t help_column(const std::vector<Option>& options) {
    std::size_t longest = 0;
    for (const Option& option : options) {
        const std::size_t length = label_of(option).size();
        if (length <= longest_label_beside) {
            longest = std::max(longest, length);
        }
    }
    return indent + longest + gap;
}

/// `text`'s words in lines of at most `width` bytes, each line ending in a
/// line end; a word longer than a line stands alone.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines(1);
    for (std::size_t start = text.find_first_not_of(' ');
         start != std::string_view::npos; start = text.find_first_not_of(' ', start)) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        std::string& line = lines.back();
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.emplace_back(word);
        } else {
            line.append(line.empty() ? "" : " ").append(word);
        }
        start = end;
    }
    return lines;
}

/// The option's label, then its help's lines from `column` on; a label too
/// long to stand beside its help stands on a line of its own.
std::string option_lines(const Option& option, std::size_t column) {
    const std::string label = std::string(indent, ' ') + label_of(option);
    const bool beside = label_of(option).size() <= longest_label_beside;
    std::string text = beside ? label + std::string(column - label.size(), ' ')
                              : label + "\n" + std::string(column, ' ');
    const std::vector<std::string> lines =
        wrapped(option.help, help_line_end - std::min(column, help_line_end / 2));
    for (std::size_t line = 0; line < lines.size(); ++line) {
        text.append(line > 0 ? column : 0, ' ').append(lines[line]).append("\n");
    }
    return text;
}

} // namespace

Take_Value sets(bool& flag) {
    return [&flag](const std::string& /*value*/) {
        flag = true;
        return Complaint{};
    };
}

Option noted(Option option, std::string_view note) {
    option.help.append(" (").append(note).append(")");
    return option;
}

std::string usage_text(const Command_Grammar& grammar) {
    const Program_Description& program = grammar.program;
    const bool takes_files = program.takes_files == Takes_Files::yes;
    if (grammar.options.empty() && !takes_files) {
        return "usage: " + program.name + " [--help | --version]\n";
    }
    std::string line = "usage: " + program.name;
    for (const Option& option : grammar.options) {
        line.append(" [").append(label_of(option)).append("]");
        line.append(option.repeats == Repeats::yes ? "..." : "");
    }
    line.append(takes_files ? " " + program.files.word + "...\n" : "\n");
    return line + "       " + program.name + " --help | --version\n";
}

std::string help_text(const Command_Grammar& grammar) {
    const std::vector<Option> options = listed_options(grammar);
    const std::size_t column = help_column(options);
    std::string text =
        usage_text(grammar) + "\n" + grammar.program.about + "\nOptions:\n";
    for (const Option& option : options) {
        text.append(option_lines(option, column));
    }
    return text.append("\n").append(grammar.program.after);
}

std::vector<std::string> known_option_names(const Command_Grammar& grammar,
                                            bool with_end_of_options) {
    std::vector<std::string> names;
    for (const Option& option : listed_options(grammar)) {
        if (option.name != "--" || with_end_of_options) {
            names.push_back(option.name);
        }
    }
    return names;
}
