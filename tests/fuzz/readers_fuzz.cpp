// The fuzz target of the readers of outside text: the input's first byte
// picks a reader and the rest is what it reads. Each reader must keep the
// promise it makes of any text, or the target aborts and the fuzzer keeps the
// input:
//   r  a rule file: every line is one rule, which written back is the line
//      itself, or is told malformed at its FILE:LINE; the report's counts
//      and rule numbers agree with the lines;
//   p  a points file and a play file: a line is refused at its FILE:LINE, or
//      read as numbers that rule_eval writes back as the same values; a line
//      longer than the reader keeps is refused, never read as a shorter one;
//   o  --at, --hold, --range and --default: refused with status 2 and the
//      usage, or taken as the value the one number reader gives;
//   n  --name: refused, or an identifier that neither C nor C++ reserves,
//      and the header is written with it;
//   s, d  --set and --drop: refused with status 2, or applied, and applying
//      them again changes nothing more.
// Any other first byte picks by its value. In a points or play file a byte 1
// stands for half a kept line of blanks, so that a short input can make a
// line too long to keep.
#include "console/command_line.h"
#include "console/number_text.h"
#include "edit/command_line.h"
#include "edit/rule_edit.h"
#include "engine/membership.h"
#include "engine/options.h"
#include "eval/command_line.h"
#include "eval/rule_eval.h"
#include "export/command_line.h"
#include "export/rule_export.h"
#include "learn/rule_learn.h"
#include "rules/line_reader.h"
#include "rules/report.h"
#include "rules/rule_files.h"
#include "rules/rule_line.h"
#include "rules/rule_numbers.h"
#include "view/command_line.h"
#include "view/rule_view.h"

#include "in_process_run.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& broken, std::string_view input) {
    const std::string_view shown_input = input.substr(0, 2000);
    (void)std::fprintf(stderr, "broken promise: %s\nafter %zu bytes of input:\n%.*s\n",
                       broken.c_str(), input.size(),
                       static_cast<int>(shown_input.size()), shown_input.data());
    std::abort();
}

/// The lines of a file as a reader splits them: at each line end, the last
/// one perhaps without its own, and none in an empty file.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::string_view without_line_end_cr(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1)
                                                : line;
}

bool same_number(double one, double other) {
    return (std::isnan(one) && std::isnan(other)) ||
           (one == other && std::signbit(one) == std::signbit(other));
}

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

const Scratch_Folder& folder() {
    static const Scratch_Folder made;
    return made;
}

/// A file of `text` only in memory, as standard input is handed to a reader.
class Memory_File {
public:
    explicit Memory_File(std::string_view text)
        : descriptor_(memfd_create("fuzz", MFD_CLOEXEC)) {
        if (descriptor_ < 0 ||
            write(descriptor_, text.data(), text.size()) !=
                static_cast<ssize_t>(text.size()) ||
            lseek(descriptor_, 0, SEEK_SET) != 0) {
            (void)std::fprintf(stderr, "cannot make a file in memory\n");
            std::abort();
        }
    }
    ~Memory_File() { (void)close(descriptor_); }
    Memory_File(const Memory_File&) = delete;
    Memory_File& operator=(const Memory_File&) = delete;
    Memory_File(Memory_File&&) = delete;
    Memory_File& operator=(Memory_File&&) = delete;

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// ---- rule files

void check_rule_file(std::string_view text) {
    const Memory_File file(text);
    Rule_Base base;
    Rule_Numbers numbers;
    std::ostringstream errors;
    const Messages messages("rule_check", errors);
    std::map<std::uint64_t, Rule> rules;
    const Files_Read read =
        read_rule_files({"-"}, file.get(), base, messages,
                        [&](const Rule& rule, const Rule_Place& place) {
                            rules.emplace(place.line, rule);
                            numbers.add(place);
                        });
    if (!read.all_read) {
        fail("the file was not read through", text);
    }
    std::vector<std::string_view> lines = lines_of(text);
    // A file of the mark alone holds no line; a line too long is told, and
    // the lines after it are not read.
    if (text == "\xEF\xBB\xBF") {
        lines.clear();
    }
    const auto too_long =
        std::find_if(lines.begin(), lines.end(), [](std::string_view line) {
            return line.size() > longest_kept_line;
        });
    if (too_long != lines.end()) {
        lines.erase(too_long + 1, lines.end());
    }
    const std::string told_text = errors.str();
    const std::vector<std::string_view> told = lines_of(told_text);
    std::size_t next_told = 0;
    std::map<std::int32_t, std::vector<std::uint64_t>> lines_of_number;
    for (std::uint64_t number = 1; number <= lines.size(); ++number) {
        std::string_view line = without_line_end_cr(lines.at(number - 1));
        line = number == 1 ? without_byte_order_mark(line) : line;
        const std::string place = "<stdin>:" + std::to_string(number) + ": ";
        const bool is_told =
            next_told < told.size() && starts_with(told.at(next_told), place);
        const auto rule = rules.find(number);
        if (is_told == (rule != rules.end())) {
            fail("line " + std::to_string(number) +
                     (is_told ? " is told malformed and read as a rule"
                              : " is neither a rule nor told malformed"),
                 text);
        }
        next_told += is_told ? 1 : 0;
        if (rule == rules.end()) {
            continue;
        }
        std::string written;
        format_rule_line(written, rule->second);
        written.pop_back();
        if (written != line) {
            fail("line " + std::to_string(number) + " is written back as " + written,
                 text);
        }
        lines_of_number[rule->second.number].push_back(number);
    }
    if (next_told != told.size()) {
        fail("told besides the malformed lines: " + std::string(told.at(next_told)),
             text);
    }
    if (base.rules_read() != rules.size() ||
        base.rules_read() + base.malformed_lines() != lines.size()) {
        fail("the counts are not the lines'", text);
    }
    // The runs of numbers that the report keeps give back every number used
    // more than once, with its count and its first and last lines.
    std::size_t reused = 0;
    for (const auto& [number, at] : lines_of_number) {
        if (at.size() < 2) {
            continue;
        }
        ++reused;
        const auto found = numbers.reused().find(number);
        if (found == numbers.reused().end() || found->second.count != at.size() ||
            found->second.places.empty() ||
            found->second.places.front().line != at.front() ||
            found->second.last.line != at.back()) {
            fail("rule number " + std::to_string(number) + " is reused on " +
                     std::to_string(at.size()) + " lines, not as the report has it",
                 text);
        }
    }
    if (numbers.reused().size() != reused) {
        fail("the report has numbers reused that are not", text);
    }
    for (const Conflict& conflict : conflicts_of(base)) {
        if (conflict.conclusions.size() < 2 ||
            conflict_listing(base, conflict).lines.empty()) {
            fail("a conflict of fewer than two conclusions", text);
        }
    }
    (void)counts_text(counts_of(base, numbers));
}

// ---- points and play files

/// What a line of values holds, read as the programs' files promise: fields
/// between commas, without the blanks around them and a pair of double
/// quotes around what is left.
std::vector<std::string_view> fields_between_commas(std::string_view line) {
    const auto trimmed = [](std::string_view field) {
        const std::size_t first = field.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) {
            return std::string_view();
        }
        return field.substr(first, field.find_last_not_of(" \t\r") - first + 1);
    };
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        std::string_view field = trimmed(line.substr(0, comma));
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
            field = trimmed(field.substr(1, field.size() - 2));
        }
        fields.push_back(field);
        if (comma == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(comma + 1);
    }
}

/// A field as a value of `variable`: the number the one reader gives, or the
/// peak of its term; nothing where it is neither.
std::optional<double> value_in(Variable variable, std::string_view field) {
    if (const std::optional<double> number = number_from_text(field)) {
        return number;
    }
    if (const std::optional<Term> term = find_term(variable, field)) {
        static const Membership_Functions terms = membership_functions(Peak_Spans{});
        return terms.at(static_cast<std::size_t>(variable)).at(*term).peak;
    }
    return std::nullopt;
}

bool names_variables(const std::vector<std::string_view>& fields, std::size_t count) {
    if (fields.size() != count) {
        return false;
    }
    for (std::size_t place = 0; place < count; ++place) {
        if (fields.at(place) != variable_name(static_cast<Variable>(place))) {
            return false;
        }
    }
    return true;
}

/// The values of a line, the first `read` of `count` fields; nothing where a
/// program refuses it.
std::optional<std::vector<double>>
line_values(const std::vector<std::string_view>& fields, std::size_t read,
            const std::vector<std::size_t>& counts) {
    if (std::find(counts.begin(), counts.end(), fields.size()) == counts.end()) {
        return std::nullopt;
    }
    std::vector<double> values;
    for (std::size_t place = 0; place < read; ++place) {
        const std::optional<double> value =
            value_in(static_cast<Variable>(place), fields.at(place));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

/// How a program should take a file of values: the values of each line it
/// reads, up to the line it refuses, if any.
struct Values_Taken {
    std::vector<std::vector<double>> rows;
    std::optional<std::uint64_t> refused_at;
};

Values_Taken values_taken(std::string_view text, std::size_t read,
                          const std::vector<std::size_t>& counts) {
    Values_Taken taken;
    bool past_blanks = false;
    const std::vector<std::string_view> lines = lines_of(text);
    for (std::uint64_t number = 1; number <= lines.size(); ++number) {
        std::string_view line = lines.at(number - 1);
        if (line.size() > longest_kept_line) {
            taken.refused_at = number;
            return taken;
        }
        line = number == 1 ? without_byte_order_mark(line) : line;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        const std::vector<std::string_view> fields = fields_between_commas(line);
        const bool header =
            !past_blanks &&
            std::any_of(counts.begin(), counts.end(), [&](std::size_t count) {
                return names_variables(fields, count);
            });
        past_blanks = true;
        if (header) {
            continue;
        }
        std::optional<std::vector<double>> values = line_values(fields, read, counts);
        if (!values) {
            taken.refused_at = number;
            return taken;
        }
        taken.rows.push_back(std::move(*values));
    }
    return taken;
}

/// The file of values a short input stands for: each byte 1 is half a kept
/// line of blanks.
std::string expanded(std::string_view input) {
    std::string text;
    for (const char byte : input) {
        if (byte == '\x01') {
            text.append(longest_kept_line / 2, ' ');
        } else {
            text.push_back(byte);
        }
    }
    return text;
}

void check_refusal(const In_Process_Run& run, std::string_view program,
                   std::string_view file, std::uint64_t line, std::string_view input) {
    const std::string place = std::string(program) + ": " + std::string(file) + ":" +
                              std::to_string(line) + ": ";
    if (run.status != 1 || !starts_with(run.errors, place)) {
        fail(std::string(program) + " refuses line " + std::to_string(line) +
                 " with status " + std::to_string(run.status) + ": " + run.errors,
             input);
    }
}

void check_points_file(std::string_view input) {
    if (std::count(input.begin(), input.end(), '\x01') > 4) {
        return;
    }
    const std::string text = expanded(input);
    static const std::string rules = rule_file_of(whole_base());
    const In_Process_Run run = run_in_process(
        rule_eval, folder().path(), {"--points", "points.csv", "rules.txt"},
        {{"rules.txt", rules}, {"points.csv", text}});
    const Values_Taken taken = values_taken(text, premises.size(), {4, 5});
    if (taken.refused_at) {
        check_refusal(run, "rule_eval", "points.csv", *taken.refused_at, input);
        if (std::count(run.errors.begin(), run.errors.end(), '\n') != 1) {
            fail("rule_eval tells more than the line it refuses: " + run.errors, input);
        }
    } else if (run.status != 0 || !run.errors.empty()) {
        fail("rule_eval refuses a file of points: " + run.errors, input);
    }
    // The header, then a row a point, its values written as number_text writes
    // them.
    std::vector<std::string_view> rows = lines_of(run.output);
    if (rows.empty() || rows.size() - 1 != taken.rows.size()) {
        fail("rule_eval answers " + std::to_string(rows.size()) + " rows for " +
                 std::to_string(taken.rows.size()) + " points",
             input);
    }
    for (std::size_t row = 0; row < taken.rows.size(); ++row) {
        const std::vector<std::string_view> written =
            fields_between_commas(rows.at(row + 1));
        for (std::size_t place = 0; place < premises.size(); ++place) {
            const double value = taken.rows.at(row).at(place);
            if (written.size() != variable_count ||
                written.at(place) != number_text(value)) {
                fail("point " + std::to_string(row + 1) + " is written back as " +
                         std::string(rows.at(row + 1)) + ", its value " +
                         std::to_string(place + 1) + " being " + number_text(value),
                     input);
            }
        }
    }
    const In_Process_Run learned =
        run_in_process(rule_learn, folder().path(), {"play.csv"}, {{"play.csv", text}});
    const Values_Taken played = values_taken(text, variable_count, {variable_count});
    if (played.refused_at) {
        check_refusal(learned, "rule_learn", "play.csv", *played.refused_at, input);
    } else if (learned.status != 0) {
        // It tells what it learned on standard error.
        fail("rule_learn refuses a file of play: " + learned.errors, input);
    }
}

// ---- options

/// A run refused for its command line: status 2, the reason, the usage.
void check_refused(const Program& program, const std::vector<std::string>& arguments,
                   std::string_view option, std::string_view input) {
    const In_Process_Run run = run_in_process(program, folder().path(), arguments, {});
    const std::string name(program.describe().name);
    if (run.status != 2 || !run.output.empty() ||
        !starts_with(run.errors, name + ": bad " + std::string(option) + " '") ||
        run.errors.find("\nusage: " + name + " ") == std::string::npos) {
        fail(name + " refuses " + std::string(option) + " with status " +
                 std::to_string(run.status) + " and " + run.errors,
             input);
    }
}

/// --help or --version among the words wins over everything else, an
/// option's value too: the program prints and ends with status 0.
bool only_prints(const Arguments_Read& read, const Program& program,
                 const std::vector<std::string>& arguments, std::string_view input) {
    if (!read.only_prints()) {
        return false;
    }
    const In_Process_Run run = run_in_process(program, folder().path(), arguments, {});
    if (run.status != 0 || run.output.empty() || !run.errors.empty()) {
        fail("--help or --version is not printed: " + run.errors, input);
    }
    return true;
}

void check_at(const std::string& text) {
    const std::vector<std::string> arguments = {"--at", text, "rules.txt"};
    const Eval_Command command = read_eval_command(arguments);
    if (only_prints(command.arguments, rule_eval, arguments, text)) {
        return;
    }
    const std::optional<std::vector<double>> values =
        line_values(fields_between_commas(text), premises.size(), {premises.size()});
    if (command.arguments.error.has_value() == values.has_value()) {
        fail(values ? "--at refuses four values" : "--at takes what is not four values",
             text);
    }
    if (!values) {
        check_refused(rule_eval, arguments, "--at", text);
        return;
    }
    static const Membership_Functions terms = membership_functions(Peak_Spans{});
    for (std::size_t place = 0; place < premises.size(); ++place) {
        if (!same_number(
                value_of(command.at.at(0).at(place), premises.at(place), terms),
                values->at(place))) {
            fail("--at takes value " + std::to_string(place + 1) + " as another number",
                 text);
        }
    }
}

void check_hold(const std::string& text) {
    const std::vector<std::string> arguments = {"--hold", text, "rules.txt"};
    const View_Command command = read_view_command(arguments);
    if (only_prints(command.arguments, rule_view, arguments, text)) {
        return;
    }
    const std::size_t equals = text.find('=');
    const std::string_view name = std::string_view(text).substr(0, equals);
    const std::string_view value =
        equals == std::string::npos ? "" : std::string_view(text).substr(equals + 1);
    // The default axes, Puck_Position and Game_Time, cannot be held.
    const bool holdable = name == "Possession" || name == "Game_Score";
    const Variable input =
        name == "Possession" ? Variable::Possession : Variable::Game_Score;
    const std::optional<Term> term = holdable ? find_term(input, value) : std::nullopt;
    const Number_Read number = read_number(value, Numbers_Taken::finite);
    const bool taken =
        equals != std::string::npos && holdable && (term || number.value);
    const bool refused = command.arguments.error || unfit_axes(command);
    if (refused == taken) {
        fail(taken ? "--hold refuses a held value" : "--hold takes what it cannot hold",
             text);
    }
    if (refused) {
        check_refused(rule_view, arguments, "--hold", text);
        return;
    }
    const Hold& hold = command.holds.at(0);
    if (hold.input != input || hold.term != term ||
        (!term &&
         !(hold.number && same_number(*hold.number, number.value.value_or(0.0))))) {
        fail("--hold takes another value", text);
    }
}

void check_range(const std::string& text) {
    const std::vector<std::string> arguments = {"--range", text, "rules.txt"};
    const View_Command command = read_view_command(arguments);
    if (only_prints(command.arguments, rule_view, arguments, text)) {
        return;
    }
    const std::size_t equals = text.find('=');
    const std::size_t colon =
        text.find(':', equals == std::string::npos ? text.size() : equals);
    const std::optional<Variable> variable =
        variable_named(std::string_view(text).substr(0, equals));
    if (command.arguments.error) {
        check_refused(rule_view, arguments, "--range", text);
        return;
    }
    // What is taken is a variable and two finite numbers, LOW below HIGH;
    // some such are refused too, where the terms could not be set apart.
    if (!variable || colon == std::string::npos) {
        fail("--range takes what is not VARIABLE=LOW:HIGH", text);
    }
    const Number_Read low =
        read_number(std::string_view(text).substr(equals + 1, colon - equals - 1),
                    Numbers_Taken::finite);
    const Number_Read high =
        read_number(std::string_view(text).substr(colon + 1), Numbers_Taken::finite);
    const Peak_Span read{low.value.value_or(0.0), high.value.value_or(0.0)};
    if (!low.value || !high.value || !(read.low < read.high)) {
        fail("--range takes what is not LOW below HIGH", text);
    }
    const std::optional<Peak_Span>& span =
        command.controller.spans.at(static_cast<std::size_t>(*variable));
    if (!span || !same_number(span->low, read.low) ||
        !same_number(span->high, read.high)) {
        fail("--range takes other numbers", text);
    }
}

void check_default(const std::string& text) {
    const std::vector<std::string> arguments = {"--default", text, "--at", "0,0,0,0",
                                                "rules.txt"};
    const Eval_Command command = read_eval_command(arguments);
    if (only_prints(command.arguments, rule_eval, arguments, text)) {
        return;
    }
    const std::optional<double> number = read_number(text, Numbers_Taken::finite).value;
    if (command.arguments.error.has_value() == number.has_value()) {
        fail(number ? "--default refuses a finite number"
                    : "--default takes what is not a finite number",
             text);
    }
    if (!number) {
        check_refused(rule_eval, arguments, "--default", text);
    } else if (!same_number(*command.controller.default_value, *number)) {
        fail("--default takes another number", text);
    }
}

void check_options(std::string_view input) {
    const std::string text(input);
    check_at(text);
    check_hold(text);
    check_range(text);
    check_default(text);
}

// ---- --name

/// Neither C nor C++ lets a program take a name that begins with _ and a
/// capital or another _, nor C++ one with __ anywhere, nor C one with _ at
/// the top of a file.
bool is_unreserved_identifier(std::string_view name) {
    const auto is_word = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9') || c == '_';
    };
    return !name.empty() && name.front() != '_' &&
           !(name.front() >= '0' && name.front() <= '9') &&
           std::all_of(name.begin(), name.end(), is_word) &&
           name.find("__") == std::string_view::npos;
}

void check_name(std::string_view input) {
    const std::string name(input);
    const std::vector<std::string> arguments = {"--name", name, "--format", "c",
                                                "rules.txt"};
    const Export_Command command = read_export_command(arguments);
    if (only_prints(command.arguments, rule_export, arguments, name)) {
        return;
    }
    if (command.arguments.error) {
        check_refused(rule_export, arguments, "--name", name);
        return;
    }
    // The header's names add _ and a word to it; C keeps 63 characters of a
    // name, and the longest word is _DESIRED_POSITION_DDEF.
    if (!is_unreserved_identifier(name) || !is_unreserved_identifier(name + "_word") ||
        name.size() + 22 > 63) {
        fail("--name takes a name C or C++ reserves or cuts", name);
    }
    static const std::string rules = rule_file_of(partial_base());
    const In_Process_Run run =
        run_in_process(rule_export, folder().path(), arguments, {{"rules.txt", rules}});
    if (run.status != 0 || !run.errors.empty() ||
        run.output.find(" " + name + "(") == std::string::npos) {
        fail("the header named " + name + " is not written: " + run.errors, name);
    }
}

// ---- rule_edit's patterns

void check_pattern(std::string_view option, std::string_view input) {
    const std::vector<std::string> arguments = {std::string(option), std::string(input),
                                                "rules.txt"};
    const Edit_Command command = read_edit_command(arguments);
    if (only_prints(command.arguments, rule_edit, arguments, input)) {
        return;
    }
    if (command.arguments.error) {
        check_refused(rule_edit, arguments, option, input);
        return;
    }
    static const std::string rules = rule_file_of(whole_base());
    const In_Process_Run once =
        run_in_process(rule_edit, folder().path(), arguments, {{"rules.txt", rules}});
    const In_Process_Run twice = run_in_process(rule_edit, folder().path(), arguments,
                                                {{"rules.txt", once.output}});
    // The first run tells the conflicts it settles; the rules it writes have
    // none.
    if (once.status != 0 || twice.status != 0 || !twice.errors.empty()) {
        fail(std::string(option) + " fails: " + once.errors + twice.errors, input);
    }
    if (twice.output != once.output) {
        fail(std::string(option) + " applied again changes the rules", input);
    }
}

void check_set(std::string_view input) {
    check_pattern("--set", input);
}

void check_drop(std::string_view input) {
    check_pattern("--drop", input);
}

using Reader = void (*)(std::string_view input);

/// The readers by their letters; those from `first_word` on read a
/// command-line word, which holds no NUL.
constexpr std::string_view reader_letters = "rponsd";
constexpr Reader readers[] = {check_rule_file, check_points_file, check_options,
                              check_name,      check_set,         check_drop};
static_assert(std::size(readers) == reader_letters.size());
constexpr std::size_t first_word = 2;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return -1; // keeps it out of the corpus
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t reader = reader_letters.find(static_cast<char>(data[0]));
    if (reader == std::string_view::npos) {
        reader = data[0] % reader_letters.size();
    }
    if (reader >= first_word && input.find('\0') != std::string_view::npos) {
        return -1;
    }
    readers[reader](input);
    return 0;
}
