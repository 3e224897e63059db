// The one reading of command lines: an option's value is the rest of
// "--name=value" or, for a lone "--name", the next argument.
#include "console/command_line.h"

#include "console/listing.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool is_option(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

/// "rule_export knows --format, --range, -o, --help and --version"
std::string known_options(const Program_Description& program) {
    const std::vector<std::string> known = known_option_names(program);
    return program.name + " knows " + listed({known.begin(), known.end()});
}

/// Whether each option the description lists is bound, as a flag or as an
/// option with a value, and nothing else is.
bool binds_what_it_describes(const Command_Grammar& grammar) {
    const std::vector<Option_Description>& described = grammar.program.options;
    const auto bound = [&](const Option_Description& option) {
        const auto named = [&](const auto& binding) {
            return binding.name == option.name;
        };
        return option.value.empty()
                   ? std::any_of(grammar.flags.begin(), grammar.flags.end(), named)
                   : std::any_of(grammar.valued.begin(), grammar.valued.end(), named);
    };
    return grammar.flags.size() + grammar.valued.size() == described.size() &&
           std::all_of(described.begin(), described.end(), bound);
}

class Argument_Walk {
public:
    Argument_Walk(const std::vector<std::string>& arguments,
                  const Command_Grammar& grammar)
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
    const bool takes_files = grammar_.program.takes_files;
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
        const bool joined =
            option.name != "-o" && argument.rfind(option.name, 0) == 0 &&
            argument.size() > option.name.size() && argument[option.name.size()] == '=';
        if (argument == option.name || joined) {
            return take_value(option, argument);
        }
    }
    return Failure{"unknown option", argument, known_options(grammar_.program)};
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
    if (!binds_what_it_describes(grammar)) {
        throw std::logic_error(grammar.program.name +
                               " binds other options than it lists");
    }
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
    const Program_Description& program = grammar.program;
    if (!program.takes_files && !read.files.empty()) {
        read.error = Failure{"unexpected argument", read.files.front(),
                             program.name + " asks for its file names"};
    } else if (program.takes_files && read.files.empty()) {
        read.error =
            Failure{"cannot " + program.action, std::nullopt, "no rule file named"};
    }
    return read;
}
