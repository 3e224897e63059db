// The one reading of command lines: an option's value is the rest of
// "--name=value" or, for a lone "--name", the next argument.
#include "console/command_line.h"

#include "console/listing.h"
#include "console/shown_text.h"
#include "console/version.h"

#include <algorithm>
#include <map>

namespace {

// A lone "-" is a word, not an option. "--" does pass this test, so walk() has to look for it
// before it looks up option names.
bool is_option(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

/// "rule_export knows --format, --range, -o, --help and --version"
std::string known_options(const Command_Grammar& grammar) {
    const std::vector<std::string> known = known_option_names(grammar);
    return grammar.program.name + " knows " + listed({known.begin(), known.end()});
}

// Holds references to the arguments and the grammar, so both must outlive it. One object serves
// for one walk: next_ and given_ are not reset.
class Argument_Walk {
public:
    Argument_Walk(const std::vector<std::string>& arguments,
                  const Command_Grammar& grammar)
        : arguments_(arguments), grammar_(grammar) {}

    std::optional<Failure> walk(std::vector<std::string>& files);

private:
    std::optional<Failure> take_option(const std::string& argument);
    std::optional<Failure> take_flag(const Option& option);
    std::optional<Failure> take_value(const Option& option,
                                      const std::string& argument);
    std::optional<Complaint> taken_again(const Option& option,
                                         const std::string& value);

    const std::vector<std::string>& arguments_;
    const Command_Grammar& grammar_;
    std::size_t next_ = 0;
    /// The value each option given once at most was given first.
    std::map<std::string, std::string> given_;
};

std::optional<Failure> Argument_Walk::walk(std::vector<std::string>& files) {
    // "-" is a word, and "--" ends the options, to a program that reads
    // files and to one that does not alike: the line as a whole then tells
    // whether words are taken.
    bool options_ended = false;
    while (next_ < arguments_.size()) {
        // next_ moves on before the argument is handled, so that take_value finds an option's
        // separate value at next_ and can step over it.
        const std::string& argument = arguments_[next_++];
        // After the first "--" everything is a file name, a second "--" included.
        if (options_ended || !is_option(argument)) {
            files.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (std::optional<Failure> error = take_option(argument)) {
            // The first error ends the walk; `files` then holds just the words met before it.
            return error;
        }
    }
    return std::nullopt;
}

std::optional<Failure> Argument_Walk::take_option(const std::string& argument) {
    for (const Option& option : grammar_.options) {
        const bool flag = option.value.empty();
        // Only an option with a value can be joined to it, and -o can't: "-o=x" ends as an unknown
        // option. The size is compared before the character after the name is read, and that
        // character must be "=", so a longer name that merely begins alike doesn't match.
        const bool joined =
            !flag && option.name != "-o" && argument.rfind(option.name, 0) == 0 &&
            argument.size() > option.name.size() && argument[option.name.size()] == '=';
        if (argument == option.name || joined) {
            return flag ? take_flag(option) : take_value(option, argument);
        }
        // A flag known by its name but handed a value: "--clamp=yes".
        if (flag && argument.rfind(option.name + "=", 0) == 0) {
            return Failure{"bad option", argument, option.name + " takes no value"};
        }
    }
    return Failure{"unknown option", argument, known_options(grammar_)};
}

/// An option given once at most may be given again with the same value,
/// which changes nothing; another value is refused, whichever came first.
std::optional<Complaint> Argument_Walk::taken_again(const Option& option,
                                                    const std::string& value) {
    // Nothing is recorded for an option that may be repeated, so each of its values reaches its
    // take().
    if (option.repeats == Repeats::yes) {
        return std::nullopt;
    }
    // emplace leaves an earlier value in place, so later ones are compared with the first. The
    // caller gets one of three answers: nothing when the value is new and must be taken, an empty
    // complaint when it is the same again, or a text when it differs.
    const auto [first, new_option] = given_.emplace(option.name, value);
    if (new_option) {
        return std::nullopt;
    }
    if (first->second == value) {
        return Complaint{};
    }
    return option.name + " is given already as " + in_quotes(first->second);
}

std::optional<Failure> Argument_Walk::take_flag(const Option& option) {
    // A flag is recorded with "" each time, so a second one can only be the same again: it is
    // passed over without calling take() twice.
    if (taken_again(option, "")) {
        return std::nullopt;
    }
    const Complaint complaint = option.take("");
    if (complaint.empty()) {
        return std::nullopt;
    }
    return Failure{"bad option", option.name, complaint};
}

std::optional<Failure> Argument_Walk::take_value(const Option& option,
                                                 const std::string& argument) {
    const std::string& name = option.name;
    std::string value;
    // An argument that differs from the name got here as "--name=value", and the 1 skips the "=";
    // "--name=" gives an empty value. Otherwise the next argument is the value, even if it begins
    // with "-".
    if (argument != name) {
        value = argument.substr(name.size() + 1);
    } else if (next_ < arguments_.size()) {
        value = arguments_[next_++];
    } else {
        return Failure{"no value for option", name, name + " takes " + option.value};
    }
    std::optional<Complaint> again = taken_again(option, value);
    // take() is called only for a value that taken_again let through, so a repeated value isn't
    // stored again and a refused one doesn't replace the first.
    Complaint complaint = again ? std::move(*again) : option.take(value);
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
    // Comes last, so the program's own check sees a file list that already fits whether it takes
    // files. The test is needed because calling an empty std::function throws.
    return grammar.whole ? grammar.whole(files) : std::nullopt;
}

} // namespace

Option output_option(std::optional<std::string>& output, std::string_view more) {
    std::string help = "write to FILE, whole or not at all, instead of standard output";
    if (!more.empty()) {
        help.append("; ").append(more);
    }
    // The binding keeps a reference to `output`, which must live until the arguments are read. It
    // accepts any name; a second, different -o is refused by taken_again, since the row leaves
    // `repeats` at no.
    return {"-o", "FILE", help, [&output](const std::string& name) -> Complaint {
                output = name;
                return {};
            }};
}

Arguments_Read read_arguments(const std::vector<std::string>& arguments,
                              const Command_Grammar& grammar) {
    Arguments_Read read;
    // Set before anything can return, so the usage is there whatever the outcome.
    read.usage = usage_text(grammar);
    // --help and --version win over anything else, even a wrong option.
    const auto given = [&](std::string_view option) {
        // Only arguments before the first "--" count, so "-- --help" names a file called --help.
        // The search looks at whole arguments and knows no options, so "-o --help" prints the
        // help.
        const auto end = std::find(arguments.begin(), arguments.end(), "--");
        return std::find(arguments.begin(), end, option) != end;
    };
    read.help = given("--help");
    // With both given, the help is printed and the version is not.
    read.version = !read.help && given("--version");
    if (read.only_prints()) {
        read.printed = read.help ? help_text(grammar)
                                 : grammar.program.name + " " +
                                       std::string(suite_version()) + "\n";
        return read;
    }
    read.error = Argument_Walk(arguments, grammar).walk(read.files);
    // The line as a whole is judged only after a complete walk; after an error the file list may
    // be cut short, and a second complaint would hide the first.
    if (!read.error) {
        read.error = whole_line_fault(grammar, read.files);
    }
    return read;
}
