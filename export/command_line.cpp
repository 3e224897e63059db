// Reading the options, each given at most once (--range once a variable), in
// the forms "--format fis" and "--format=fis".
#include "export/command_line.h"

#include "console/shown_text.h"
#include "export/messages.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace {

/// What is wrong with an option's value, or "" when nothing is.
using Complaint = std::string;

/// What is wrong with the command line, if anything.
using Usage_Error = std::optional<Message>;

std::optional<Variable> variable_named(std::string_view name) {
    for (std::size_t index = 0; index < variable_count; ++index) {
        if (variable_name(static_cast<Variable>(index)) == name) {
            return static_cast<Variable>(index);
        }
    }
    return std::nullopt;
}

std::string variable_list() {
    std::string names;
    for (std::size_t index = 0; index < variable_count; ++index) {
        names.append(index == 0                   ? ""
                     : index + 1 < variable_count ? ", "
                                                  : " or ")
            .append(variable_name(static_cast<Variable>(index)));
    }
    return names;
}

std::optional<double> number_in(std::string_view text) {
    // from_chars takes no plus sign, yet people write one.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

Complaint why_not_a_span(std::string_view low, std::string_view high,
                         std::optional<Peak_Span>& span) {
    const std::optional<double> low_number = number_in(low);
    const std::optional<double> high_number = number_in(high);
    if (!low_number || !high_number) {
        return in_quotes(low_number ? high : low) + " is not a number";
    }
    if (*low_number >= *high_number) {
        return "LOW must be below HIGH";
    }
    span = Peak_Span{*low_number, *high_number};
    return {};
}

Complaint why_not_a_range(Export_Command& command, const std::string& range) {
    const std::size_t equals = range.find('=');
    const std::size_t colon = range.find(':', equals == std::string::npos ? 0 : equals);
    if (equals == std::string::npos || colon == std::string::npos) {
        return "expected VARIABLE=LOW:HIGH";
    }
    const std::string_view text(range);
    const std::optional<Variable> variable = variable_named(text.substr(0, equals));
    if (!variable) {
        return "the variables are " + variable_list();
    }
    std::optional<Peak_Span> span;
    Complaint complaint = why_not_a_span(text.substr(equals + 1, colon - equals - 1),
                                         text.substr(colon + 1), span);
    if (!complaint.empty()) {
        return complaint;
    }
    if (!spread_terms(*variable, *span)) {
        return "too wide or too narrow to set its terms apart";
    }
    std::optional<Peak_Span>& kept =
        command.spans.at(static_cast<std::size_t>(*variable));
    if (kept) {
        return std::string(variable_name(*variable)) + " has a range already";
    }
    kept = span;
    return {};
}

Complaint why_not_a_format(Export_Command& command, const std::string& name) {
    if (command.format) {
        return "a format is chosen already";
    }
    command.format = format_named(name);
    return command.format ? "" : "the formats are fll, fcl and fis";
}

Complaint why_not_an_output(Export_Command& command, const std::string& name) {
    if (command.output) {
        return "an output file is named already";
    }
    command.output = name;
    return {};
}

/// An option that takes a value, and how to read the value.
struct Valued_Option {
    std::string_view name;
    Complaint (*read)(Export_Command&, const std::string&);
};

constexpr Valued_Option valued_options[] = {
    {"--format", why_not_a_format},
    {"--range", why_not_a_range},
    {"-o", why_not_an_output},
};

/// Walks the arguments; an option's value is the rest of "--name=value" or,
/// for a lone "--name" (and "-o"), the next argument.
class Argument_Reading {
public:
    explicit Argument_Reading(const std::vector<std::string>& arguments)
        : arguments_(arguments) {}

    Usage_Error read_all(Export_Command& command);

private:
    Usage_Error read_option(Export_Command& command, const std::string& argument);
    Usage_Error read_value(Export_Command& command, const Valued_Option& option,
                           const std::string& argument);

    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

Usage_Error Argument_Reading::read_all(Export_Command& command) {
    bool options_ended = false;
    while (next_ < arguments_.size()) {
        const std::string& argument = arguments_[next_++];
        if (options_ended || argument == "-" || argument.rfind('-', 0) != 0) {
            command.files.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (Usage_Error error = read_option(command, argument)) {
            return error;
        }
    }
    if (command.files.empty() && !command.help && !command.version) {
        return Message{"cannot export", std::nullopt, "no rule file named"};
    }
    return std::nullopt;
}

Usage_Error Argument_Reading::read_option(Export_Command& command,
                                          const std::string& argument) {
    if (argument == "--help" || argument == "--version") {
        (argument == "--help" ? command.help : command.version) = true;
        return std::nullopt;
    }
    for (const Valued_Option& option : valued_options) {
        const bool joined =
            option.name != "-o" && argument.rfind(option.name, 0) == 0 &&
            argument.size() > option.name.size() && argument[option.name.size()] == '=';
        if (argument == option.name || joined) {
            return read_value(command, option, argument);
        }
    }
    return Message{"unknown option", argument,
                   "rule_export knows --format, --range, -o, --help and --version"};
}

Usage_Error Argument_Reading::read_value(Export_Command& command,
                                         const Valued_Option& option,
                                         const std::string& argument) {
    const std::string name(option.name);
    std::string value;
    if (argument != name) {
        value = argument.substr(name.size() + 1);
    } else if (next_ < arguments_.size()) {
        value = arguments_[next_++];
    } else {
        return Message{"no value for option", name, ""};
    }
    Complaint complaint = option.read(command, value);
    if (complaint.empty()) {
        return std::nullopt;
    }
    return Message{"bad " + name, value, complaint};
}

} // namespace

Engine_Format Export_Command::chosen_format() const {
    if (format) {
        return *format;
    }
    return output ? format_of_file(*output).value_or(Engine_Format::fll)
                  : Engine_Format::fll;
}

std::optional<Export_Command>
read_command_line(const std::vector<std::string>& arguments, std::ostream& err) {
    Export_Command command;
    if (const Usage_Error error = Argument_Reading(arguments).read_all(command)) {
        tell(err, *error);
        err << export_usage;
        return std::nullopt;
    }
    return command;
}
