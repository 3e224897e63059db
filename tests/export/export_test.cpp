// rule_export in-process: the exporter, and the C header in the quick loop.
#include "c_header_build.h"
#include "console/number_text.h"
#include "expected_rules.h"
#include "export/c_header.h"
#include "export/c_header_names.h"
#include "export/c_header_template.h"
#include "export/engine_formats.h"
#include "export/rule_export.h"
#include "in_process_run.h"
#include "program_run.h"
#include "reference_points.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

// The exporter in-process: its command line and messages, the choice of
// format, the rules it keeps, and the numbers it writes.
namespace {

// Standard error ends with this text after a wrong command line, so a new option or a reworded
// line has to be put here as well.
const std::string usage =
    "usage: rule_export [--format fll|fcl|fis|c] [--range "
    "VARIABLE=LOW:HIGH]... [--keep first|last] [--clamp] "
    "[--default VALUE] [--name NAME] [--number double|float] [-o FILE] FILE...\n"
    "       rule_export --help | --version\n";

using Export_Run = In_Process_Run;

/// The exporter run in `folder` on `files`, with `input` as standard input.
Export_Run export_in(const Scratch_Folder& folder,
                     const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& files,
                     const std::string& input = "") {
    // Calls the exporter's function within the test instead of starting the built program, which
    // keeps a test with hundreds of rows short.
    return run_in_process(rule_export, folder.path(), arguments, files, input);
}

// Counts the places where part begins, overlaps included: the search goes on one character after
// the last find, so 'aa' is found twice in 'aaa'.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

/// The keywords as the standards list them: C23's 6.4.1 and C++23's
/// [lex.key] with the alternative operator names of [lex.digraph].
constexpr const char* standard_keywords[] = {"alignas",
                                             "alignof",
                                             "auto",
                                             "bool",
                                             "break",
                                             "case",
                                             "char",
                                             "const",
                                             "constexpr",
                                             "continue",
                                             "default",
                                             "do",
                                             "double",
                                             "else",
                                             "enum",
                                             "extern",
                                             "false",
                                             "float",
                                             "for",
                                             "goto",
                                             "if",
                                             "inline",
                                             "int",
                                             "long",
                                             "nullptr",
                                             "register",
                                             "restrict",
                                             "return",
                                             "short",
                                             "signed",
                                             "sizeof",
                                             "static",
                                             "static_assert",
                                             "struct",
                                             "switch",
                                             "thread_local",
                                             "true",
                                             "typedef",
                                             "typeof",
                                             "typeof_unqual",
                                             "union",
                                             "unsigned",
                                             "void",
                                             "volatile",
                                             "while",
                                             "_Alignas",
                                             "_Alignof",
                                             "_Atomic",
                                             "_BitInt",
                                             "_Bool",
                                             "_Complex",
                                             "_Decimal128",
                                             "_Decimal32",
                                             "_Decimal64",
                                             "_Generic",
                                             "_Imaginary",
                                             "_Noreturn",
                                             "_Static_assert",
                                             "_Thread_local",
                                             "asm",
                                             "catch",
                                             "char8_t",
                                             "char16_t",
                                             "char32_t",
                                             "class",
                                             "concept",
                                             "consteval",
                                             "constinit",
                                             "const_cast",
                                             "co_await",
                                             "co_return",
                                             "co_yield",
                                             "decltype",
                                             "delete",
                                             "dynamic_cast",
                                             "explicit",
                                             "export",
                                             "friend",
                                             "mutable",
                                             "namespace",
                                             "new",
                                             "noexcept",
                                             "operator",
                                             "private",
                                             "protected",
                                             "public",
                                             "reinterpret_cast",
                                             "requires",
                                             "static_cast",
                                             "template",
                                             "this",
                                             "throw",
                                             "try",
                                             "typeid",
                                             "typename",
                                             "using",
                                             "virtual",
                                             "wchar_t",
                                             "and",
                                             "and_eq",
                                             "bitand",
                                             "bitor",
                                             "compl",
                                             "not",
                                             "not_eq",
                                             "or",
                                             "or_eq",
                                             "xor",
                                             "xor_eq"};

/// A few names of the C library's headers, which a program that includes
/// them beside the controller could not build with.
constexpr std::pair<const char*, const char*> library_names[] = {
    {"printf", "<stdio.h>"},
    {"abs", "<stdlib.h>"},
    {"exit", "<stdlib.h>"},
    {"time", "<time.h>"},
    {"sqrt", "<math.h>"},
    {"nan", "<math.h>"},
    {"NULL", "<stddef.h>"},
    {"errno", "<errno.h>"},
    {"EOF", "<stdio.h>"},
    {"NAN", "<math.h>"},
    {"assert", "<assert.h>"},
    {"FILE", "<stdio.h>"},
    {"size_t", "<stddef.h>"},
    {"sinf", "<math.h>"},
    {"int32_t", "<stdint.h>"},
    {"PRIu64", "<inttypes.h>"},
    {"stdc_bit_width_ull", "<stdbit.h>"}};

// Each row is one run that must end with status 2, nothing on standard output and exactly one
// message followed by the usage. The rule file a is good in every run, so the command line alone
// can be at fault.
TEST(Rule_Export, refuses_a_wrong_command_line_with_the_usage) {
    struct Row {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Some rows stand right at a limit. A name of 42 characters is one over the 41 allowed.
    // Game_Time has four terms, so 0:3e-6 puts its peaks nominally 1e-06 apart, and is refused. A
    // range is cut at its first colon, so 0:60:90 complains of '60:90'; an option is cut at its
    // first =, so --range=Time=0:60 has the value Time=0:60. An option that the format cannot hold
    // is refused even when its value is good. The list is a vector since more rows are added
    // below.
    std::vector<Row> rows = {
        {{"--all", "a"},
         "unknown option '--all': rule_export knows --format, --range, --keep, "
         "--clamp, "
         "--default, --name, --number, -o, --help and --version"},
        {{"-O", "x", "a"},
         "unknown option '-O': rule_export knows --format, --range, --keep, --clamp, "
         "--default, --name, --number, -o, --help and --version"},
        {{"--clamp=yes", "a"}, "bad option '--clamp=yes': --clamp takes no value"},
        {{"--default", "nan", "a"}, "bad --default 'nan': 'nan' is not finite"},
        {{"--default=-inf", "a"}, "bad --default '-inf': '-inf' is not finite"},
        {{"--default", "1e999", "a"},
         "bad --default '1e999': '1e999' is out of range (the largest is "
         "1.7976931348623157e+308)"},
        {{"--default", "-1e-999", "a"},
         "bad --default '-1e-999': '-1e-999' is too close to zero (the smallest is "
         "5e-324)"},
        {{"--default", "", "a"}, "bad --default '': '' is not a number"},
        {{"--default", "1", "--default", "2", "a"},
         "bad --default '2': --default is given already as '1'"},
        {{"--keep", "first", "--keep=last", "a"},
         "bad --keep 'last': --keep is given already as 'first'"},
        {{"a", "--default"}, "no value for option '--default': --default takes VALUE"},
        {{"--format", "c", "--name", "3d", "a"},
         "bad --name '3d': a name is letters, digits and _, not starting with a digit"},
        {{"--name", "", "-o", "x.h", "a"},
         "bad --name '': a name is letters, digits and _, not starting with a digit"},
        {{"--name=my-controller", "a"},
         "bad --name 'my-controller': a name is letters, digits and _, not starting "
         "with "
         "a digit"},
        {{"--name", "caf\xc3\xa9", "a"},
         "bad --name 'caf\xc3\xa9': a name is letters, digits and _, not starting with "
         "a "
         "digit"},
        {{"--name", "double", "a"}, "bad --name 'double': it is a keyword of C or C++"},
        {{"--name", "class", "a"}, "bad --name 'class': it is a keyword of C or C++"},
        {{"--name", "xor", "a"}, "bad --name 'xor': it is a keyword of C or C++"},
        {{"--name", "bool", "a"}, "bad --name 'bool': it is a keyword of C or C++"},
        {{"--name", "main", "a"},
         "bad --name 'main': main is a program's own function"},
        {{"--name", "_position", "a"},
         "bad --name '_position': C and C++ reserve names that start with _"},
        {{"--name", "position_", "a"},
         "bad --name 'position_': the header's names add _ and a word to it, which "
         "would make __"},
        {{"--name", "a_", "a"},
         "bad --name 'a_': the header's names add _ and a word to it, which would "
         "make __"},
        {{"--name", "desired__position", "a"},
         "bad --name 'desired__position': C++ reserves names that hold __"},
        {{"--name", "Hockey", "a"},
         "bad --name 'Hockey': it must be in lower case: the header names the peaks "
         "with it in capitals"},
        {{"--name", "ctl_H", "a"},
         "bad --name 'ctl_H': it must be in lower case: the header names the peaks "
         "with it in capitals"},
        {{"--name", std::string(42, 'x'), "a"},
         "bad --name '" + std::string(42, 'x') +
             "': it is longer than 41 characters: C99 tells apart only the first 63 "
             "of the names the header makes from it"},
        {{"--name", "std", "a"},
         "bad --name 'std': it is the namespace of the C++ standard library"},
        {{"--name", "a", "--name", "b", "-o", "x.h", "a"},
         "bad --name 'b': --name is given already as 'a'"},
        {{"--name", "position", "a"}, "cannot export 'fll': --name needs c"},
        {{"--name", "position", "-o", "x.fcl", "a"},
         "cannot export 'fcl': --name needs c"},
        {{"--number", "float", "a"}, "cannot export 'fll': --number needs c"},
        {{"--number", "double", "--format", "fis", "a"},
         "cannot export 'fis': --number needs c"},
        {{"--number", "half", "-o", "x.h", "a"},
         "bad --number 'half': a header's numbers are double or float"},
        {{"--number=Float", "-o", "x.h", "a"},
         "bad --number 'Float': a header's numbers are double or float"},
        {{"--number", "double", "--number", "float", "-o", "x.h", "a"},
         "bad --number 'float': --number is given already as 'double'"},
        {{"--clamp", "--format", "fis", "a"},
         "cannot export 'fis': --clamp needs fll or c"},
        {{"--clamp", "--format", "fcl", "a"},
         "cannot export 'fcl': --clamp needs fll or c"},
        {{"--clamp", "-o", "e.FIS", "a"},
         "cannot export 'fis': --clamp needs fll or c"},
        {{"--default", "0", "--format", "fis", "a"},
         "cannot export 'fis': --default needs fll, fcl or c"},
        {{"--keep", "middle", "a"}, "bad --keep 'middle': keep first or last"},
        {{"--range", "Desired_Position=0:1.1e306", "a"},
         "bad --range 'Desired_Position=0:1.1e306': the centroid would overflow: keep "
         "LOW "
         "and HIGH within -1e+306 and 1e+306"},
        {{"--range", "Game_Time=0:3e-6", "a"},
         "bad --range 'Game_Time=0:3e-6': neighbouring peaks must stand at least 1e-06 "
         "apart"},
        {{"--format"}, "no value for option '--format': --format takes fll|fcl|fis|c"},
        {{"a", "-o"}, "no value for option '-o': -o takes FILE"},
        {{}, "cannot export: no rule file named"},
        {{"--format", "xml", "a"},
         "bad --format 'xml': the formats are fll, fcl, fis and c"},
        {{"--format=FIS", "a"},
         "bad --format 'FIS': the formats are fll, fcl, fis and c"},
        {{"--format", "fis", "--format=fll", "a"},
         "bad --format 'fll': --format is given already as 'fis'"},
        {{"-o", "engine.csv", "a"},
         "bad -o 'engine.csv': no format has the ending .csv (.fll for fll, .fcl for "
         "fcl, .fis for fis, .h, .hh, .hpp or .hxx for c)"},
        {{"--format", "c", "-o", "engine.FLL", "a"},
         "bad -o 'engine.FLL': .FLL is fll's ending, and the format asked for is c "
         "(.fll for fll, .fcl for fcl, .fis for fis, .h, .hh, .hpp or .hxx for c)"},
        {{"-o", "x", "-o", "y", "a"}, "bad -o 'y': -o is given already as 'x'"},
        {{"--range", "Game_Time", "a"},
         "bad --range 'Game_Time': expected VARIABLE=LOW:HIGH"},
        {{"--range", "Game_Time=0-60", "a"},
         "bad --range 'Game_Time=0-60': expected VARIABLE=LOW:HIGH"},
        {{"--range=Time=0:60", "a"},
         "bad --range 'Time=0:60': the variables are Puck_Position, Possession, "
         "Game_Score, Game_Time or Desired_Position"},
        {{"--range", "game_time=0:60", "a"},
         "bad --range 'game_time=0:60': the variables are Puck_Position, Possession, "
         "Game_Score, Game_Time or Desired_Position"},
        {{"--range", "Game_Time=zero:60", "a"},
         "bad --range 'Game_Time=zero:60': 'zero' is not a number"},
        {{"--range", "Game_Time=0:60:90", "a"},
         "bad --range 'Game_Time=0:60:90': '60:90' is not a number"},
        {{"--range", "Game_Time=0,5:60", "a"},
         "bad --range 'Game_Time=0,5:60': '0,5' is not a number"},
        {{"--range", "Game_Time=:60", "a"},
         "bad --range 'Game_Time=:60': '' is not a number"},
        {{"--range", "Game_Time= 0 0:60", "a"},
         "bad --range 'Game_Time= 0 0:60': ' 0 0' is not a number"},
        {{"--range", "Game_Time=+-1:1", "a"},
         "bad --range 'Game_Time=+-1:1': '+-1' is not a number"},
        {{"--range", "Game_Time=0:inf", "a"},
         "bad --range 'Game_Time=0:inf': 'inf' is not finite"},
        {{"--range", "Game_Time=nan:1", "a"},
         "bad --range 'Game_Time=nan:1': 'nan' is not finite"},
        {{"--range", "Game_Time=0:1e999", "a"},
         "bad --range 'Game_Time=0:1e999': '1e999' is out of range (the largest is "
         "1.7976931348623157e+308)"},
        {{"--range", "Game_Time=1e-400:1", "a"},
         "bad --range 'Game_Time=1e-400:1': '1e-400' is too close to zero (the "
         "smallest is 5e-324)"},
        {{"--range", "Game_Time=-0.00000000000000000001e-310:1", "a"},
         "bad --range 'Game_Time=-0.00000000000000000001e-310:1': "
         "'-0.00000000000000000001e-310' is too close to zero (the smallest is "
         "5e-324)"},
        {{"--range", "Game_Time=-1:1000000000000000000000e300", "a"},
         "bad --range 'Game_Time=-1:1000000000000000000000e300': "
         "'1000000000000000000000e300' is out of range (the largest is "
         "1.7976931348623157e+308)"},
        {{"--range", "Game_Time=60:0", "a"},
         "bad --range 'Game_Time=60:0': LOW must be below HIGH"},
        {{"--range", "Game_Time=5:5", "a"},
         "bad --range 'Game_Time=5:5': LOW must be below HIGH"},
        {{"--range", "Game_Time=-1e308:1e308", "a"},
         "bad --range 'Game_Time=-1e308:1e308': too wide or too narrow to set its "
         "terms apart"},
        {{"--range", "Game_Time=1:1.0000000000000002", "a"},
         "bad --range 'Game_Time=1:1.0000000000000002': too wide or too narrow to set "
         "its "
         "terms apart"},
        {{"--range", "Game_Time=0:60", "--range", "Game_Time=0:20", "a"},
         "bad --range 'Game_Time=0:20': Game_Time has a range already"},
        {{"--range", "Game_Time=0:\x1b[2J", "a"},
         "bad --range 'Game_Time=0:\\x1b[2J': '\\x1b[2J' is not a number"},
    };
    // Words such as _Bool begin with an underscore and hold a capital, yet the answer expected is
    // that they are keywords; so the exporter has to look for keywords before it applies its rules
    // on underscores and case.
    for (const char* keyword : standard_keywords) {
        rows.push_back(
            {{"--name", keyword, "a"},
             "bad --name '" + std::string(keyword) + "': it is a keyword of C or C++"});
    }
    // NULL, EOF and FILE are in capitals but must be refused as library names, so that test too
    // has to come before the one for lower case. The header is part of the message and shows the
    // user where the name comes from.
    for (const auto& [name, header] : library_names) {
        rows.push_back({{"--name", name, "a"},
                        "bad --name '" + std::string(name) +
                            "': it is a name of the C and C++ standard library, in " +
                            header});
    }
    for (const Row& row : rows) {
        const Scratch_Folder folder;
        const Export_Run run = export_in(folder, row.arguments, {{"a", sdef_own}});

        // Status 2 is shared by a wrong command line and by files that cannot be read or written;
        // malformed rules give 1 instead.
        EXPECT_EQ(run.status, 2) << row.message;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "rule_export: " + row.message + "\n" + usage);
    }
}

TEST(Rule_Export, names_every_file_it_cannot_read_and_writes_nothing) {
    const Scratch_Folder folder;
    // The good file is named twice and stands before each bad one: reading goes on after a
    // failure, so that one run tells of every file that has to be put right.
    const Export_Run missing =
        export_in(folder, {"a", "nope", "a", "gone"}, {{"a", sdef_own}});
    // The dot is the run's own folder, which exists but cannot be read as a file, so the reason
    // differs from the one for a missing file.
    const Export_Run folder_named = export_in(folder, {"--", "."}, {});

    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.output, "");
    // In the order of the command line, one line a file, and without the usage text that a wrong
    // command line gets.
    EXPECT_EQ(missing.errors,
              "rule_export: cannot read 'nope': No such file or directory\n"
              "rule_export: cannot read 'gone': No such file or directory\n");
    EXPECT_EQ(folder_named.status, 2);
    EXPECT_EQ(folder_named.errors, "rule_export: cannot read '.': Is a directory\n");
}

TEST(Rule_Export, warns_of_each_conflicting_situation_and_exports_it) {
    const Scratch_Folder folder;
    // Cuts the third line out of a batch, with its line break. If breaks stood at 9, 19 and 29,
    // second_end would be 19 and the 10 characters from 20 to 29 would be taken. In a batch the
    // times change fastest, so the third rule is the one for BEH and 3RD.
    const std::string third_rule = [] {
        const std::string batch = expected_batch(70, "SDEF", "OWN", "DDEF");
        const std::size_t second_end = batch.find('\n', batch.find('\n') + 1);
        return batch.substr(second_end + 1,
                            batch.find('\n', second_end + 1) - second_end);
    }();
    const Export_Run run =
        export_in(folder, {"a", "b", "-"},
                  {{"a", sdef_own}, {"b", expected_batch(12, "SDEF", "OWN", "DOFF")}},
                  third_rule);

    EXPECT_EQ(run.status, 0);
    // Twelve rules from a, twelve from b and one from standard input: a conflict drops none of
    // them.
    EXPECT_EQ(count_of(run.output, "  rule: "), 25U);
    std::string expected;
    // The warnings are expected in the order of the situations, score by score and within a score
    // time by time, which makes 3 times 4 lines.
    for (const char* score : {"BEH", "TIE", "AHE"}) {
        for (const char* time : {"1ST", "2ND", "3RD", "END"}) {
            const std::string situation = std::string("SDEF OWN ") + score + " " + time;
            // The conclusions stand in the order of the terms, not in the order read: DDEF comes
            // in last, from standard input, but is told first.
            expected += "rule_export: conflict in '" + situation + "': rules give " +
                        (situation == "SDEF OWN BEH 3RD" ? "DDEF, NEU and DOFF"
                                                         : "NEU and DOFF") +
                        "; exported as they stand\n";
        }
    }
    EXPECT_EQ(run.errors, expected);
}

// a gives SDEF OWN NEU and b DOFF; --keep leaves one conclusion a situation,
// and no conflict to warn of. Read again after b, a's NEU is the last.
TEST(Rule_Export, keeps_one_conclusion_a_situation_when_asked) {
    struct Row {
        std::vector<std::string> arguments;
        const char* kept;
        const char* dropped;
    };
    const Row rows[] = {
        {{"--keep", "first", "a", "b"}, "NEU", "DOFF"},
        {{"--keep", "last", "a", "b"}, "DOFF", "NEU"},
        {{"--keep=last", "a", "b", "a"}, "NEU", "DOFF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.front() + " " + row.kept);
        const Scratch_Folder folder;
        // Both batches cover the same twelve situations, so every rule of one meets a rule of the
        // other and only one of the two may stay.
        const Export_Run run = export_in(
            folder, row.arguments,
            {{"a", sdef_own}, {"b", expected_batch(12, "SDEF", "OWN", "DOFF")}});

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        // Half of the 24 distinct rules are left, one a situation; the next two checks show that
        // all of them conclude the term kept.
        EXPECT_EQ(count_of(run.output, "  rule: "), 12U);
        EXPECT_EQ(count_of(run.output, std::string("Desired_Position is ") + row.kept),
                  12U);
        EXPECT_EQ(
            count_of(run.output, std::string("Desired_Position is ") + row.dropped),
            0U);
    }
}

// Rules count as the same when their conditions and conclusion agree, whatever number they carry.
// The file is also named twice, so 72 rules are read and 24 of them are different.
TEST(Rule_Export, exports_each_distinct_rule_once_in_the_order_first_read) {
    const Scratch_Folder folder;
    // The second batch repeats the first under other numbers; then DOFF OPP.
    const Export_Run run =
        export_in(folder, {"a", "a"},
                  {{"a", sdef_own + expected_batch(-7, "SDEF", "OWN", "NEU") +
                             expected_batch(500, "DOFF", "OPP", "DDEF")}});

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::string rules = run.output.substr(run.output.find("  rule: "));
    EXPECT_EQ(count_of(rules, "  rule: "), 24U);
    EXPECT_EQ(
        rules.substr(0, rules.find('\n') + 1),
        "  rule: if Puck_Position is SDEF and Possession is OWN and Game_Score is BEH "
        "and Game_Time is 1ST then Desired_Position is NEU\n");
    // The last rule of the first batch must come before the first of the DOFF batch, though the
    // repeated batch stood between them in the file.
    EXPECT_LT(
        rules.find(
            "Game_Score is AHE and Game_Time is END then Desired_Position is NEU"),
        rules.find("Puck_Position is DOFF and Possession is OPP and Game_Score is BEH "
                   "and Game_Time is 1ST then Desired_Position is DDEF"));
}

// An empty file is no error: the status is 0 and the engine is written, with a warning since it
// can answer nothing.
TEST(Rule_Export, exports_an_empty_rule_base_as_an_engine_without_rules) {
    const Scratch_Folder folder;
    for (const char* format : {"fll", "fcl", "fis"}) {
        const Export_Run run =
            export_in(folder, {"--format", format, "a"}, {{"a", ""}});

        EXPECT_EQ(run.status, 0) << format;
        EXPECT_EQ(
            run.errors,
            "rule_export: no rules read: the engine has none and answers nothing\n");
        // DOFF is a term of Puck_Position and of Desired_Position. With no rules to name it again,
        // the two definitions are all there is.
        EXPECT_EQ(count_of(run.output, "DOFF"), 2U) << format << " keeps all its terms";
    }
}

// Inputs only are held to their ranges; Desired_Position's own range is the
// centroid's and needs no lock.
TEST(Rule_Export, writes_the_clamp_and_the_default_where_the_format_holds_them) {
    struct Row {
        std::vector<std::string> arguments;
        // Pieces of the output, each with the number of times it must occur; 0 means that it must
        // be missing.
        std::vector<std::pair<std::string, std::size_t>> counts;
    };
    // The FLL text has five lock-range lines, one for each of the four inputs and one for the
    // output, so --clamp gives 4 true and 1 false. Without --default it says nan, while FCL has no
    // DEFAULT line at all. The last FCL piece holds three lines to fix the place of the default,
    // between the method and the range.
    const Row rows[] = {
        {{"a"},
         {{"lock-range: true\n", 0},
          {"lock-range: false\n", 5},
          {"default: nan\n", 1}}},
        {{"--clamp", "a"},
         {{"lock-range: true\n", 4},
          {"lock-range: false\n", 1},
          {"default: nan\n", 1}}},
        {{"--default=-1.5", "a"}, {{"lock-range: true\n", 0}, {"default: -1.5\n", 1}}},
        {{"--clamp", "--default", "1e+300", "a"},
         {{"lock-range: true\n", 4}, {"default: 1e+300\n", 1}}},
        {{"--format", "fcl", "a"}, {{"DEFAULT", 0}}},
        {{"--format", "fcl", "--default", "-2", "a"},
         {{"    METHOD : COG;\n    DEFAULT := -2.0;\n    RANGE := (0.0 .. 6.0);\n",
           1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const Scratch_Folder folder;
        const Export_Run run = export_in(folder, row.arguments, {{"a", sdef_own}});

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        for (const auto& [part, count] : row.counts) {
            EXPECT_EQ(count_of(run.output, part), count) << part;
        }
    }
}

TEST(Rule_Export, takes_the_format_from_the_option_then_the_extension) {
    struct Row {
        std::vector<std::string> arguments;
        const char* output_file; ///< "" for standard output
        // The start that the text must have; empty for a command line that must be refused.
        const char* begins;
    };
    // The case of an ending does not matter: e.FCL is taken as fcl. A name without a dot, such as
    // fis, or with its only dot in front, such as .fis, has no ending and gets fll. A format that
    // is asked for may go with an ending that is no format's, as in e.txt, but not with another
    // format's. In the last row -o takes -a as its file, and the -o after -- is a rule file.
    const Row rows[] = {
        {{"a"}, "", "Engine: "},
        {{"--format", "fis", "a"}, "", "[System]\n"},
        {{"--format=fcl", "a"}, "", "FUNCTION_BLOCK "},
        {{"-o", "-", "--format", "fcl", "a"}, "", "FUNCTION_BLOCK "},
        {{"-o", "e.fis", "a"}, "e.fis", "[System]\n"},
        {{"-o", "e.h", "a"}, "e.h", "/* desired_position: "},
        {{"--format", "c", "--name", "x", "a"}, "", "/* x: "},
        {{"-o", "e.H", "--name=x", "a"}, "e.H", "/* x: "},
        {{"-o", "e.FCL", "a"}, "e.FCL", "FUNCTION_BLOCK "},
        {{"-o", "e.fll", "a"}, "e.fll", "Engine: "},
        // An ending that no format has, or another format's than the one
        // asked for, is refused.
        {{"-o", "e.txt", "a"}, "", ""},
        {{"-o", "fis", "a"}, "fis", "Engine: "},
        {{"-o", ".fis", "a"}, ".fis", "Engine: "},
        {{"-o", "e.fis/", "a"}, "", ""},
        {{"--format", "fll", "-o", "e.fis", "a"}, "", ""},
        {{"--format", "fcl", "-o", "e.txt", "a"}, "e.txt", "FUNCTION_BLOCK "},
        // The ending is what follows the last dot of the name.
        {{"-o", "./e.fis", "a"}, "e.fis", "[System]\n"},
        {{"-o", "e.v2.fcl", "a"}, "e.v2.fcl", "FUNCTION_BLOCK "},
        // The header is C's and C++'s.
        {{"-o", "e.hpp", "a"}, "e.hpp", "/* desired_position: "},
        {{"-o", "e.hh", "a"}, "e.hh", "/* desired_position: "},
        {{"-o", "e.hxx", "a"}, "e.hxx", "/* desired_position: "},
        {{"-o", "e.c", "a"}, "", ""},
        {{"-o", "e.csv", "a"}, "", ""},
        {{"-o", "-a", "--", "-o"}, "-a", "Engine: "},
    };
    for (const Row& row : rows) {
        const Scratch_Folder folder;
        // Only the last row reads this file, whose name looks like an option; it is there in every
        // run.
        write_file(folder.path() / "-o", sdef_own);
        const Export_Run run = export_in(folder, row.arguments, {{"a", sdef_own}});
        // A file that was not written counts as empty text, which fails the check of its beginning
        // instead of throwing.
        const std::string written =
            *row.output_file == '\0'
                ? run.output
                : read_file(folder.path() / row.output_file).value_or("");

        const std::string arguments = testing::PrintToString(row.arguments);
        if (*row.begins == '\0') {
            EXPECT_EQ(run.status, 2) << arguments;
            continue;
        }
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(written.rfind(row.begins, 0), 0U) << arguments;
    }
}

// The command line stands in the header's opening comment; what could end
// that comment, or make a trigraph, is broken up.
TEST(Rule_Export, tells_in_the_c_header_how_it_was_made_without_ending_its_comment) {
    const Scratch_Folder folder;
    const std::string file = "r*/s/*t?\?=\x01'";
    std::filesystem::create_directories(folder.path() / "r*" / "s");
    const Export_Run run =
        export_in(folder, {"--format", "c", "--", file}, {{file, sdef_own}});

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::string comment = run.output.substr(0, run.output.find("*/") + 2);
    EXPECT_NE(comment.find("rule_export 1.0.0"), std::string::npos);
    EXPECT_NE(
        comment.find(" *   rule_export --format c -- 'r*\\/s/\\*t?\\?=\\x01'\\'''\n"),
        std::string::npos)
        << comment;
    // The include guard follows after one line break, which shows that nothing of the command line
    // spilled out behind the comment.
    EXPECT_EQ(run.output.find("#ifndef desired_position_included_\n"),
              comment.size() + 1);
}

// The header alone says what its numbers mean: each variable's terms with
// their peaks in the opening comment, and a name for each peak.
TEST(Rule_Export, names_each_term_and_its_peak_in_the_c_header) {
    struct Row {
        std::vector<std::string> arguments;
        std::vector<std::string> parts;
    };
    // The first row takes the usual ranges, where a peak is simply its term's number. In the
    // second, 0:200 is cut into six gaps for seven terms, so SDEF stands at 200 / 6 =
    // 33.333333333333336. Macros of negative numbers are in brackets, so that they stay whole in
    // an expression; this goes for -0 too, whose sign is kept.
    const Row rows[] = {
        {{"--format", "c", "a"},
         {R"( *   Puck_Position      DDEF 0, SDEF 1, DNEU 2, NEU 3, ONEU 4, SOFF 5, DOFF 6
 *   Possession         OWN 0, NEU 1, OPP 2
)",
          R"( *   Desired_Position   DDEF 0, SDEF 1, DNEU 2, NEU 3, ONEU 4, SOFF 5, DOFF 6
)",
          " *   desired_position(DESIRED_POSITION_PUCK_POSITION_SDEF,\n",
          "#define DESIRED_POSITION_PUCK_POSITION_SDEF 1.0\n",
          "#define DESIRED_POSITION_GAME_TIME_1ST 0.0\n"}},
        {{"--format", "c", "--name", "hockey", "--range", "Puck_Position=0:200",
          "--range", "Desired_Position=-1:-0", "a"},
         {R"( *   Puck_Position      DDEF 0, SDEF 33.333333333333336,
 *                      DNEU 66.66666666666667, NEU 100,
)",
          " *   Desired_Position   DDEF -1, SDEF -0.8333333333333334,\n",
          R"( *   hockey(HOCKEY_PUCK_POSITION_SDEF, HOCKEY_POSSESSION_OWN,
 *          HOCKEY_GAME_SCORE_BEH, HOCKEY_GAME_TIME_1ST)
)",
          "#define HOCKEY_PUCK_POSITION_SDEF 33.333333333333336\n",
          "#define HOCKEY_DESIRED_POSITION_DDEF (-1.0)\n",
          "#define HOCKEY_DESIRED_POSITION_DOFF (-0.0)\n"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const Scratch_Folder folder;
        const Export_Run run = export_in(folder, row.arguments, {{"a", sdef_own}});

        ASSERT_EQ(run.status, 0) << run.errors;
        for (const std::string& part : row.parts) {
            EXPECT_NE(run.output.find(part), std::string::npos) << part;
        }
    }
}

/// The numbers after `label` on each line that holds it, up to `end`.
std::vector<std::vector<double>> numbers_after(const std::string& text,
                                               const std::string& label, char end) {
    std::vector<std::vector<double>> lines;
    for (std::size_t at = text.find(label); at != std::string::npos;
         at = text.find(label, at + 1)) {
        // The length is the distance from the label's end to the closing character. For 'trimf',[0
        // 1 2] the label, up to and with the bracket, is 9 characters long and ] stands at 14,
        // which leaves 5 for '0 1 2'. The search for end starts at the label, so the label must
        // not hold that character.
        std::istringstream numbers(
            text.substr(at + label.size(), text.find(end, at) - at - label.size()));
        // The numbers are written with a point whatever the locale, and must be read in the same
        // way.
        numbers.imbue(std::locale::classic());
        std::vector<double> line;
        // Reading stops at the first thing that is no number, or at the end; a label with nothing
        // readable after it gives an empty list.
        for (double number = 0; numbers >> number;) {
            line.push_back(number);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(Rule_Export, spreads_peaks_evenly_with_feet_on_the_neighbouring_peaks) {
    const Scratch_Folder folder;
    // The rule file is empty because only the terms matter here. The plus sign before 0.2 is
    // accepted and is not written out again.
    const Export_Run run = export_in(
        folder, {"--format", "fis", "--range", "Puck_Position=-0.1:+0.2", "a"},
        {{"a", ""}});
    // The other variables have trimf lines too, so the text is cut to the section of the first
    // input.
    const std::size_t puck = run.output.find("[Input1]");
    const std::vector<std::vector<double>> terms = numbers_after(
        run.output.substr(puck, run.output.find("[Input2]") - puck), "'trimf',[", ']');

    // Fatal, since front and back of an empty list are undefined.
    ASSERT_EQ(terms.size(), 7U);
    // The two ends are compared exactly: they must be the numbers given, not sums that are off in
    // the last digit.
    EXPECT_EQ(terms.front().at(1), -0.1);
    EXPECT_EQ(terms.back().at(1), 0.2);
    for (std::size_t term = 0; term < terms.size(); ++term) {
        ASSERT_EQ(terms[term].size(), 3U);
        // Six gaps over 0.3 make a step of 0.05, so term 2 stands near 0. The peaks between the
        // ends may carry rounding, hence the small allowance. The first and last triangles reach
        // one step beyond the range.
        EXPECT_NEAR(terms[term][1], -0.1 + 0.05 * static_cast<double>(term), 1e-15);
        EXPECT_NEAR(terms[term][0], terms[term][1] - 0.05, 1e-15);
        EXPECT_NEAR(terms[term][2], terms[term][1] + 0.05, 1e-15);
        if (term > 0) {
            // The same number, so that at a peak only its own term holds.
            EXPECT_EQ(terms[term][0], terms[term - 1][1]);
            EXPECT_EQ(terms[term - 1][2], terms[term][1]);
        }
    }
    EXPECT_NE(run.output.find("Range=[-0.1 0.2]"), std::string::npos);
}

TEST(Number_Text, reads_back_exactly_in_the_c_locale) {
    // Among them are numbers with no exact binary form, numbers that need an exponent, and the
    // largest and the smallest positive number that a double can hold.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             1.0 / 3,
                             33.333333333333336,
                             1e21,
                             1e-300,
                             123456789.125,
                             -2.5e-7,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (const double value : values) {
        const std::string text = number_text(value);

        // A comparison of numbers, to which 0 and -0 are equal; so the lost sign of -0, which is
        // checked below, does not fail here.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        // A comma or a blank could come from a locale's decimal or grouping marks, and would spoil
        // a list of numbers.
        EXPECT_EQ(text.find_first_of(", "), std::string::npos) << text;
    }
    EXPECT_EQ(number_text(0.0), "0");
    // The sign of zero is dropped in this text, while the C header keeps it, as (-0.0).
    EXPECT_EQ(number_text(-0.0), "0");
    EXPECT_EQ(number_text(60.0), "60");
    EXPECT_EQ(number_text(0.1), "0.1");
}

TEST(Fcl_Number_Text, puts_a_point_before_any_exponent_and_reads_back_exactly) {
    // A point and a digit are added where the shortest text has none: 60 becomes 60.0, and 1e+09
    // becomes 1.0e+09 with the point ahead of the exponent. A text that has a point already, such
    // as 0.1 or 1.5e+20, stays as it is.
    const std::pair<double, std::string> cases[] = {
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {60.0, "60.0"},
        {-1.0, "-1.0"},
        {0.1, "0.1"},
        {33.333333333333336, "33.333333333333336"},
        {1e9, "1.0e+09"},
        {-1e-6, "-1.0e-06"},
        {1.5e20, "1.5e+20"},
        {-4.000000000000001e-06, "-4.000000000000001e-06"},
        {std::numeric_limits<double>::denorm_min(), "5.0e-324"},
    };
    for (const auto& [value, expected] : cases) {
        const std::string text = fcl_number_text(value);

        EXPECT_EQ(text, expected);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST(Rule_Export,
     writes_fcl_numbers_as_real_literals_and_leaves_fll_and_fis_as_they_were) {
    const Scratch_Folder folder;
    // Ranges chosen so that the texts need exponents: six gaps make steps of 1e+09 for
    // Puck_Position and 1e-05 for Desired_Position. The lone a at the end is the rule file.
    const std::vector<std::string> range = {"--range", "Puck_Position=0:6e9", "--range",
                                            "Desired_Position=-6e-5:0", "a"};
    // The same triangles in three spellings: only FCL gets the added .0. The left foot of DOFF is
    // -9.999999999999999e-06, not -1e-05, since a foot is the very number of the neighbouring
    // peak, with its rounding.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"fcl",
         {"    TERM SDEF := (0.0, 0.0) (1.0e+09, 1.0) (2.0e+09, 0.0);\n",
          "    TERM DOFF := (-9.999999999999999e-06, 0.0) (0.0, 1.0) (1.0e-05, "
          "0.0);\n",
          "    RANGE := (-6.0e-05 .. 0.0);\n"}},
        {"fll",
         {"  term: SDEF Triangle 0 1e+09 2e+09\n",
          "  term: DOFF Triangle -9.999999999999999e-06 0 1e-05\n",
          "  range: -6e-05 0\n"}},
        {"fis",
         {"MF2='SDEF':'trimf',[0 1e+09 2e+09]\n",
          "MF7='DOFF':'trimf',[-9.999999999999999e-06 0 1e-05]\n",
          "Range=[-6e-05 0]\n"}},
    };
    for (const auto& [format, lines] : cases) {
        std::vector<std::string> arguments = {"--format", format};
        arguments.insert(arguments.end(), range.begin(), range.end());
        const Export_Run run = export_in(folder, arguments, {{"a", sdef_own}});

        ASSERT_EQ(run.status, 0) << run.errors;
        for (const std::string& line : lines) {
            EXPECT_NE(run.output.find(line), std::string::npos)
                << format << ": " << line;
        }
    }
}

} // namespace

// The C header in the quick loop: its template filled in one pass, the host
// compiler building every header of the tests into one program that answers
// as the evaluator at a few points, bit for bit, the peaks' names holding
// the controller's own numbers, and no name that two headers both define.
namespace {

/// Every seventeenth of the points that the full tests take, for seconds.
std::vector<Inputs> a_few_of(const std::vector<Inputs>& all) {
    std::vector<Inputs> few;
    // Takes the points at 0, 17, 34 and so on. A list that is not empty gives at least its first
    // point.
    for (std::size_t at = 0; at < all.size(); at += 17) {
        few.push_back(all[at]);
    }
    return few;
}

TEST(C_Header_Template, puts_each_value_in_its_placeholder_in_one_pass) {
    // The value of name looks like a placeholder itself, to show that a value is put in as it is,
    // and empty shows that a value may be nothing.
    const std::vector<Template_Value> values = {
        {"points", "100"}, {"midpoints", "m"}, {"name", "@points@"}, {"empty", ""}};
    // In 'a@points@@points@b' two placeholders touch: the marks are paired from the left, so the
    // second @ closes and the third opens.
    const std::pair<std::string_view, std::string> rows[] = {
        {"", ""},
        {"no placeholder", "no placeholder"},
        {"@midpoints@ @points@", "m 100"},
        {"a@points@@points@b", "a100100b"},
        // A value is never read again for placeholders.
        {"@name@_x", "@points@_x"},
        {"[@empty@]", "[]"},
    };
    for (const auto& [text, expected] : rows) {
        EXPECT_EQ(filled(text, values), expected) << text;
    }
}

TEST(C_Header_Template, refuses_a_placeholder_without_a_value_or_left_open) {
    const std::vector<Template_Value> values = {{"points", "100"}};
    // In turn: a name that is only the beginning of a known one, a name in the wrong case, a mark
    // that is not closed, a lone mark in plain text, and a good placeholder with a lone mark after
    // it. A stray @ is thus an error, so a template's own text cannot hold an unpaired one.
    for (const std::string_view text :
         {"@point@", "@POINTS@", "@points", "x @ y", "@points@ and @"}) {
        // By its meaning in the standard library, logic_error tells of a mistake in the program,
        // here a template that does not fit its values. The cast to void says that the result is
        // dropped on purpose.
        EXPECT_THROW((void)filled(text, values), std::logic_error) << text;
    }
}

TEST(C_Header, the_host_compiler_builds_it_and_it_answers_as_the_evaluator) {
    const Scratch_Folder folder;
    write_headers(folder.path());
    // The first compiler of the list stands for the host's. The reference is good only as long as
    // the list that compilers() hands out outlives this line.
    const Compiler& host = compilers().front();
    ASSERT_EQ(build_driver(folder.path(), host), "") << host.text();
    for (const Header_Case& header_case : header_cases()) {
        SCOPED_TRACE(header_case.name);
        const Controller controller = controller_for(header_case);
        const Evaluator evaluator(controller);
        const std::vector<Inputs> points = a_few_of(header_points(controller));

        const std::vector<double> answers =
            driver_answers(folder.path(), header_case, points);

        ASSERT_EQ(answers.size(), points.size());
        for (std::size_t at = 0; at < points.size(); ++at) {
            const double ours = evaluator.evaluate(points[at]);
            // The allowance is 0, whatever the compiler's tolerance, so the first compiler in the
            // list must be one whose arithmetic gives the evaluator's very bits.
            EXPECT_TRUE(agrees(answers[at], ours, 0))
                << point_text(points[at]) << ": the header gives " << answers[at]
                << ", the evaluator " << ours;
        }
    }
}

TEST(C_Header_In_Float, the_host_compiler_builds_it_and_it_answers_within_its_bound) {
    const Scratch_Folder folder;
    write_headers(folder.path(), C_Number::float_number);
    const Compiler& host = compilers().front();
    ASSERT_EQ(build_driver(folder.path(), host, C_Number::float_number), "")
        << host.text();
    for (const Header_Case& header_case : header_cases()) {
        SCOPED_TRACE(header_case.name);
        const Controller controller = controller_for(header_case);
        const Evaluator evaluator(controller);
        const std::vector<Inputs> points = a_few_of(float_points(controller));

        const std::vector<double> answers =
            driver_answers(folder.path(), header_case, points);

        ASSERT_EQ(answers.size(), points.size());
        for (std::size_t at = 0; at < points.size(); ++at) {
            const double ours = evaluator.evaluate(points[at]);
            // The evaluator still answers in double. The two are compared within a bound that
            // depends on the controller and not for equality, since float carries only about 7
            // digits.
            EXPECT_TRUE(agrees_in_float(answers[at], ours, controller))
                << point_text(points[at]) << ": the header gives " << answers[at]
                << ", the evaluator " << ours;
        }
    }
}

// The callers here pass toupper or tolower. Both are undefined for a negative char, hence the cast
// to unsigned char on the way in; the text is taken by value and changed in place.
std::string in_case(std::string text, int (*change)(int)) {
    for (char& letter : text) {
        letter = static_cast<char>(change(static_cast<unsigned char>(letter)));
    }
    return text;
}

std::string upper(const std::string& text) {
    // The parameter's type, int (*)(int), picks the plain function from among the overloads of
    // std::toupper.
    return in_case(text, std::toupper);
}

// Printed as hexadecimal floating constants, every bit of each macro shows.
TEST(C_Header, names_each_peak_with_the_controllers_own_number) {
    const Scratch_Folder folder;
    write_headers(folder.path());
    for (const char* name : {"on_the_rink", "signed_zero"}) {
        SCOPED_TRACE(name);
        const Controller controller = controller_for(header_case_named(name));
        std::string program = std::string("#include <stdio.h>\n#include \"") + name +
                              ".h\"\nint main(void) {\n";
        // Filled in step with the program's printf lines, so the n-th line of its output belongs
        // to the n-th number here.
        std::vector<double> peaks;
        for (std::size_t index = 0; index < variable_count; ++index) {
            const auto variable = static_cast<Variable>(index);
            const std::vector<Triangle>& terms = controller.terms_of(variable);
            for (std::size_t term = 0; term < terms.size(); ++term) {
                // The macro is the controller's name, the variable and the term, joined by _ and
                // put in capitals: on_the_rink, Puck_Position and SDEF give
                // ON_THE_RINK_PUCK_POSITION_SDEF.
                program +=
                    R"(    printf("%a\n", )" +
                    upper(std::string(name) + "_" +
                          std::string(variable_name(variable)) + "_" +
                          std::string(term_text(variable, static_cast<Term>(term)))) +
                    ");\n";
                peaks.push_back(terms[term].peak);
            }
        }
        write_file(folder.path() / "peaks.c", program + "    return 0;\n}\n");
        std::vector<std::string> arguments = compilers().front().flags;
        arguments.insert(arguments.end(), {"-o", "peaks", "peaks.c"});
        const Run_Result built = run_program(
            {find_on_path(compilers().front().program), arguments, folder.path()});
        ASSERT_EQ(built.status, 0) << built.errors;

        const Run_Result run =
            run_program({(folder.path() / "peaks").string(), {}, folder.path()});

        ASSERT_EQ(run.status, 0) << run.errors;
        std::size_t at = 0;
        for (const double peak : peaks) {
            const std::size_t end = run.output.find('\n', at);
            // Without this stop, a missing line would make end + 1 wrap round to 0 and the reading
            // would start again from the top.
            ASSERT_NE(end, std::string::npos);
            EXPECT_TRUE(agrees(
                std::strtod(run.output.substr(at, end - at).c_str(), nullptr), peak, 0))
                << run.output.substr(at, end - at) << " for " << peak;
            at = end + 1;
        }
    }
}

/// Every name in the header's code and comments that begins with `name` or
/// with it in capitals: what it defines, since it uses no other header's.
std::set<std::string> names_defined(const std::string& name) {
    Controller controller;
    controller.terms = membership_functions({});
    // The clamp and a default are both switched on, so that any name which the header has only for
    // these is in the text too.
    controller.clamp = true;
    controller.default_value = 1;
    // Both headers, which one program may hold side by side.
    const std::string text =
        c_header_text({controller, name}) +
        c_header_text({controller, name, "", C_Number::float_number});
    std::set<std::string> names;
    const auto word_byte = [](char byte) {
        return std::isalnum(static_cast<unsigned char>(byte)) != 0 || byte == '_';
    };
    // Walks over the text by whole words: a byte that cannot be in a name is skipped, then a run
    // of letters, digits and _ is taken to its end. Whole words matter, since a search for the
    // bare name would also hit the middle of a longer one.
    for (std::size_t at = 0; at < text.size();) {
        if (!word_byte(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && word_byte(text[end])) {
            ++end;
        }
        const std::string word = text.substr(at, end - at);
        if (word.rfind(name, 0) == 0 || word.rfind(upper(name), 0) == 0) {
            names.insert(word);
        }
        at = end;
    }
    return names;
}

// Where NAME_WORD is a name too, its header must define nothing that NAME's
// does: every such WORD is tried, for every name NAME's header defines.
TEST(C_Header, no_two_headers_define_one_name_where_one_name_begins_the_other) {
    const std::string name = "ctl";
    const std::set<std::string> ours = names_defined(name);
    // Guards against an empty set, with which the loops below would have nothing to compare.
    ASSERT_GT(ours.size(), 20U);
    std::size_t tried = 0;
    for (const std::string& defined : ours) {
        // Starts behind 'ctl_' and tries each place where a longer name could end. For
        // CTL_PUCK_POSITION_SDEF the underscores at 8 and 17 give ctl_puck and ctl_puck_position.
        for (std::size_t cut = name.size() + 1; cut < defined.size(); ++cut) {
            // Lowered, because a controller's name must be in lower case while the macros are in
            // capitals.
            const std::string longer =
                name + "_" +
                in_case(defined.substr(name.size() + 1, cut - name.size() - 1),
                        std::tolower);
            // Other places cut a word in two, and a name that the exporter would refuse can have
            // no header, so neither is tried.
            if (defined[cut] != '_' || !why_not_a_c_name(longer).empty()) {
                continue;
            }
            ++tried;
            // The longer name's header is made in full, and each name it defines is looked up
            // among ours. The same longer name may come up several times, as many of our names
            // begin alike.
            for (const std::string& theirs : names_defined(longer)) {
                EXPECT_EQ(ours.count(theirs), 0U)
                    << theirs << ", of " << name << " and of " << longer;
            }
        }
    }
    EXPECT_GT(tried, 20U);
}

// C99 tells apart only the first 63 characters of a name.
TEST(C_Header, makes_no_name_longer_than_63_characters_from_the_longest_name) {
    const std::string longest(longest_c_name, 'a');
    // The two checks make sure that this is the limit itself: one character more is refused.
    ASSERT_EQ(why_not_a_c_name(longest), "");
    ASSERT_NE(why_not_a_c_name(longest + "a"), "");
    for (const std::string& name : names_defined(longest)) {
        // With 41 characters for the name, 22 are left for what is added: _DESIRED_POSITION_DDEF
        // is exactly 22, which makes 63. A longer variable or term name could need a smaller
        // limit.
        EXPECT_LE(name.size(), 63U) << name;
    }
}

} // namespace
