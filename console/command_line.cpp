// The one reading of command lines: an option's value is the rest of
// "--name=value" or, for a lone "--name", the next argument.
#include "console/command_line.h"

#include "console/listing.h"

#include <algorithm>
#include <iterator>

namespace {

bool is_option(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

/// "rule_export knows --format, --range, -o, --help and --version"
std::string known_options(const Command_Grammar& grammar) {
    std::vector<std::string_view> names;
    std::transform(grammar.flags.begin(), grammar.flags.end(), std::back_inserter(names),
                   [](const Flag_Option& flag) { return flag.name; });
    std::transform(grammar.valued.begin(), grammar.valued.end(), std::back_inserter(names),
                   [](const Valued_Option& option) { return option.name; });
    names.insert(names.end(), {"--help", "--version"});
    return std::string(grammar.program) + " knows " + listed(names);
}

class Argument_Walk {
public:
    Argument_Walk(const std::vector<std::string>& arguments, const Command_Grammar& grammar)
        : arguments_(arguments), grammar_(grammar) {}

    std::optional<Failure> walk(std::vector<std::string>& files);

private:
    std::optional<Failure> take_option(const std::string& argument);
    std::optional<Failure> take_value(const Valued_Option& option,
                                      const std::string& argument);

    const std::vector<std::string>& arguments_;
    const Command_Grammar& grammar_;
    std::size_t next_ = 0;
};

std::optional<Failure> Argument_Walk::walk(std::vector<std::string>& files) {
    const bool takes_files = !grammar_.action.empty();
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
    const auto flag = std::find_if(
        grammar_.flags.begin(), grammar_.flags.end(),
        [&](const Flag_Option& candidate) { return argument == candidate.name; });
    if (flag != grammar_.flags.end()) {
        *flag->set = true;
        return std::nullopt;
    }
    for (const Valued_Option& option : grammar_.valued) {
        const bool joined = option.name != "-o" && argument.rfind(option.name, 0) == 0 &&
                            argument.size() > option.name.size() &&
                            argument[option.name.size()] == '=';
        if (argument == option.name || joined) {
            return take_value(option, argument);
        }
    }
    return Failure{"unknown option", argument, known_options(grammar_)};
}

std::optional<Failure> Argument_Walk::take_value(const Valued_Option& option,
                                                 const std::string& argument) {
    const std::string name(option.name);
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

} // namespace

Complaint take_output(std::optional<std::string>& output, const std::string& name) {
    if (output) {
        return "an output file is named already";
    }
    output = name;
    return {};
}

Arguments_Read read_arguments(const std::vector<std::string>& arguments,
                              const Command_Grammar& grammar) {
    Arguments_Read read;
    // --help and --version win over anything else, even a wrong option.
    const auto given = [&](std::string_view option) {
        const auto end = std::find(arguments.begin(), arguments.end(), "--");
        return std::find(arguments.begin(), end, option) != end;
    };
    read.help = given("--help");
    read.version = !read.help && given("--version");
    if (read.only_prints()) {
        return read;
    }
    read.error = Argument_Walk(arguments, grammar).walk(read.files);
    if (read.error) {
        return read;
    }
    if (grammar.action.empty() && !read.files.empty()) {
        read.error = Failure{"unexpected argument", read.files.front(),
                             std::string(grammar.program) + " asks for its file names"};
    } else if (!grammar.action.empty() && read.files.empty()) {
        read.error = Failure{"cannot " + std::string(grammar.action), std::nullopt,
                             "no rule file named"};
    }
    return read;
}
