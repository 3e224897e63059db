// The one reading of command lines: an option's value is the rest of
// "--name=value" or, for a lone "--name", the next argument.
#include "console/command_line.h"

#include "console/listing.h"
#include "console/version.h"

#include <algorithm>

namespace {

bool is_option(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

/// "rule_export knows --format, --range, -o, --help and --version"
std::string known_options(const Command_Grammar& grammar) {
    const std::vector<std::string> known = known_option_names(grammar);
    return grammar.program.name + " knows " + listed({known.begin(), known.end()});
}

class Argument_Walk {
public:
    Argument_Walk(const std::vector<std::string>& arguments,
                  const Command_Grammar& grammar)
        : arguments_(arguments), grammar_(grammar) {}

    std::optional<Failure> walk(std::vector<std::string>& files);

private:
    std::optional<Failure> take_option(const std::string& argument);
    static std::optional<Failure> take_flag(const Option& option);
    std::optional<Failure> take_value(const Option& option,
                                      const std::string& argument);

    const std::vector<std::string>& arguments_;
    const Command_Grammar& grammar_;
    std::size_t next_ = 0;
};

std::optional<Failure> Argument_Walk::walk(std::vector<std::string>& files) {
    const bool takes_files = grammar_.program.takes_files == Takes_Files::yes;
    bool options_ended = false;
    while (next_ < arguments_.size()) {
        const std::string& argument = arguments_[next_++];
        // "-" names standard input to a program that reads files; to one
        // that does not, it is an option it does not know.
        const bool word = !is_option(argument) && (takes_files || argument != "-");
        if (options_ended || word) {
            files.push_back(argument);
        } else if (argument == "--" && takes_files) {
            options_ended = true;
        } else if (std::optional<Failure> error = take_option(argument)) {
            return error;
        }
    }
    return std::nullopt;
}

std::optional<Failure> Argument_Walk::take_option(const std::string& argument) {
    for (const Option& option : grammar_.options) {
        const bool flag = option.value.empty();
        const bool joined =
            !flag && option.name != "-o" && argument.rfind(option.name, 0) == 0 &&
            argument.size() > option.name.size() && argument[option.name.size()] == '=';
        if (argument == option.name || joined) {
            return flag ? take_flag(option) : take_value(option, argument);
        }
    }
    return Failure{"unknown option", argument, known_options(grammar_)};
}

std::optional<Failure> Argument_Walk::take_flag(const Option& option) {
    const Complaint complaint = option.take("");
    if (complaint.empty()) {
        return std::nullopt;
    }
    return Failure{"bad " + option.name, std::nullopt, complaint};
}

std::optional<Failure> Argument_Walk::take_value(const Option& option,
                                                 const std::string& argument) {
    const std::string& name = option.name;
    std::string value;
    if (argument != name) {
        value = argument.substr(name.size() + 1);
    } else if (next_ < arguments_.size()) {
        value = arguments_[next_++];
    } else {
        return Failure{"no value for option", name, ""};
    }
    Complaint complaint = option.take(value);
    if (complaint.empty()) {
        return std::nullopt;
    }
    return Failure{"bad " + name, value, complaint};
}

std::optional<Failure> whole_line_fault(const Command_Grammar& grammar,
                                        const std::vector<std::string>& files) {
    const Program_Description& program = grammar.program;
    const bool takes_files = program.takes_files == Takes_Files::yes;
    if (!takes_files && !files.empty()) {
        return Failure{"unexpected argument", files.front(),
                       program.name + " asks for its file names"};
    }
    if (takes_files && files.empty()) {
        return Failure{"cannot " + program.action, std::nullopt,
                       "no " + program.files.kind + " named"};
    }
    return grammar.whole ? grammar.whole(files) : std::nullopt;
}

} // namespace

Option output_option(std::optional<std::string>& output, std::string_view more) {
    std::string help = "write to FILE, whole or not at all, instead of standard output";
    if (!more.empty()) {
        help.append("; ").append(more);
    }
    return {"-o", "FILE", help, [&output](const std::string& name) -> Complaint {
                if (output) {
                    return "an output file is named already";
                }
                output = name;
                return {};
            }};
}

Arguments_Read read_arguments(const std::vector<std::string>& arguments,
                              const Command_Grammar& grammar) {
    Arguments_Read read;
    read.usage = usage_text(grammar);
    // --help and --version win over anything else, even a wrong option.
    const auto given = [&](std::string_view option) {
        const auto end = std::find(arguments.begin(), arguments.end(), "--");
        return std::find(arguments.begin(), end, option) != end;
    };
    read.help = given("--help");
    read.version = !read.help && given("--version");
    if (read.only_prints()) {
        read.printed = read.help ? help_text(grammar)
                                 : grammar.program.name + " " +
                                       std::string(suite_version()) + "\n";
        return read;
    }
    read.error = Argument_Walk(arguments, grammar).walk(read.files);
    if (!read.error) {
        read.error = whole_line_fault(grammar, read.files);
    }
    return read;
}
