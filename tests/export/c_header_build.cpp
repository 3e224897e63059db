// The driver reads points as hexadecimal floating constants and prints each
// answer as one, so that every bit passes both ways.
#include "c_header_build.h"

#include "export/c_header.h"
#include "export/command_line.h"
#include "export/rule_export.h"

#include "in_process_run.h"
#include "program_run.h"
#include "reference_points.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

namespace {

/// How far the answers of C++ under x87 arithmetic may stand from the
/// evaluator's, times the output range's larger end in size: g++ keeps
/// intermediate results in 80 bits whatever the source says.
constexpr double wider_than_double = 1e-13;

// %a spells a double in base 16 without rounding, so strtod gives back the same value: 0.1 becomes
// 0x1.999999999999ap-4. Infinities and nan come out as words that strtod reads too.
std::string hexadecimal(double value) {
    char text[64];
    (void)std::snprintf(text, sizeof text, "%a", value);
    return text;
}

/// Every header of the C standard library to C11, which the controllers'
/// names must not clash with, in C and in C++.
constexpr const char* standard_headers[] = {
    "assert.h",   "complex.h",  "ctype.h",       "errno.h",   "fenv.h",   "float.h",
    "inttypes.h", "iso646.h",   "limits.h",      "locale.h",  "math.h",   "setjmp.h",
    "signal.h",   "stdalign.h", "stdarg.h",      "stdbool.h", "stddef.h", "stdint.h",
    "stdio.h",    "stdlib.h",   "stdnoreturn.h", "string.h",  "tgmath.h", "time.h",
    "uchar.h",    "wchar.h",    "wctype.h"};

// With FE_INVALID and FE_DIVBYZERO trapped, a header that raised either
// would stop the driver with SIGFPE.
std::string driver_source(C_Number number) {
    const bool in_float = number == C_Number::float_number;
    std::string includes;
    // The standard headers go in ahead of the controllers', so their macros and declarations are
    // in force when those are compiled.
    for (const char* header : standard_headers) {
        includes += std::string("#include <") + header + ">\n";
    }
    std::string choices;
    // One program includes the headers of all the cases, so names that clash between two of them
    // stop the build. Its argument picks the controller to call.
    for (const Header_Case& header_case : header_cases()) {
        includes += "#include \"" + header_case.name + ".h\"\n";
        choices += "    if (strcmp(argv[1], \"" + header_case.name + "\") == 0) {\n" +
                   "        chosen = " + header_case.name +
                   ";\n        found = 1;\n    }\n";
    }
    // WIDE makes the step from float to double explicit, since build_driver() turns on
    // -Wdouble-promotion for floats, and it has a C++ spelling because clang++ under -Weverything
    // warns of C casts. `chosen` starts at the first case just to hold a value; `found` is what
    // tells an unknown name, which exits with 2.
    return includes +
           "\n#ifdef __cplusplus\n#define WIDE(x) static_cast<double>(x)\n#else\n"
           "#define WIDE(x) ((double)(x))\n#endif\n" +
           (in_float ? "\ntypedef float (*Controller)(float, float, float, float);\n\n"
                     : "\ntypedef double (*Controller)(double, double, double, "
                       "double);\n\n") +
           "int main(int argc, char** argv) {\n"
           "    Controller chosen = " +
           header_cases().front().name +
           ";\n    int found = 0;\n    char line[512];\n"
           "    if (argc != 2) {\n        return 2;\n    }\n" +
           choices +
           "    if (!found) {\n        return 2;\n    }\n"
           "    feenableexcept(FE_INVALID | FE_DIVBYZERO);\n"
           "    while (fgets(line, sizeof line, stdin)) {\n"
           "        char* at = line;\n        " +
           (in_float ? "float" : "double") +
           " inputs[4];\n        int input;\n"
           "        for (input = 0; input < 4; ++input) {\n"
           "            inputs[input] = " +
           (in_float ? "strtof" : "strtod") +
           "(at, &at);\n        }\n"
           "        printf(\"%a\\n\", WIDE(chosen(inputs[0], inputs[1], inputs[2], "
           "inputs[3])));\n"
           "    }\n    return 0;\n}\n";
}

/// A controller whose DNEU is narrower than the centroid's step: no point
/// is under it, so it fires yet adds nothing.
void narrow_dneu(Controller& controller) {
    controller.terms.at(static_cast<std::size_t>(conclusion)).at(2) = {1.995, 2.0,
                                                                       2.005};
}

} // namespace

const std::vector<Header_Case>& header_cases() {
    // A case's name is its header's file name, its C function and the driver's argument, so it
    // must be a C identifier and unique. In within_the_tolerance the four terms of Game_Time share
    // a range of 3.3e-6, so the 1e-6 around a corner covers much of a term. Being static, the list
    // outlives the references that header_case_named() returns.
    static const std::vector<Header_Case> cases = {
        {"desired_position", true, {}},
        {"clamped", true, {"--clamp"}},
        {"with_a_default", true, {"--default=-1.5", "--keep=first"}},
        {"on_the_rink",
         true,
         {"--clamp", "--default", "1000", "--keep=last", "--range=Puck_Position=0:200",
          "--range=Possession=-1:1", "--range=Game_Time=0:60",
          "--range=Desired_Position=-100:100"}},
        {"within_the_tolerance",
         true,
         {"--range=Game_Time=0:0.0000033", "--range=Puck_Position=0:0.0000072"}},
        {"partial", false, {"--range=Game_Score=0.5:0.75"}},
        {"signed_zero",
         true,
         {"--default=-0", "--range=Desired_Position=-6:-0",
          "--range=Game_Score=-2:-0"}},
        {"narrow_term", true, {}, narrow_dneu},
        // Under names whose prefix is another's, every name stays apart.
        {"ctl", false, {"--clamp"}},
        {"ctl_membership", false, {}},
        {"ctl_puck", false, {"--range=Puck_Position=0:6e-5"}},
    };
    return cases;
}

const Header_Case& header_case_named(const std::string& name) {
    for (const Header_Case& candidate : header_cases()) {
        if (candidate.name == name) {
            return candidate;
        }
    }
    throw std::out_of_range("no header case " + name);
}

// The evaluator's side of the comparison. The options go through the exporter's own reader, so
// both sides take them alike, and `adjust` comes last because it overwrites terms that
// controller_of() has put in place.
Controller controller_for(const Header_Case& header_case) {
    const Rule_Base base =
        rule_base_of(header_case.whole_base ? whole_base() : partial_base());
    std::vector<std::string> arguments = header_case.options;
    arguments.emplace_back("rules.txt");
    Controller controller =
        controller_of(base, read_export_command(arguments).controller);
    if (header_case.adjust != nullptr) {
        header_case.adjust(controller);
    }
    return controller;
}

// Adds to the reference points, for each corner of each term, the two points exactly one tolerance
// off it, where < and <= part ways. One input moves at a time while the others hold a term fully,
// so no smaller degree of theirs hides its effect.
std::vector<Inputs> header_points(const Controller& controller) {
    std::vector<Inputs> points = reference_points(controller);
    for (std::size_t place = 0; place < premises.size(); ++place) {
        for (const Triangle& term : controller.terms_of(premises.at(place))) {
            for (const double at : {term.left_foot, term.peak, term.right_foot}) {
                for (const double offset :
                     {-fuzzylite_tolerance, fuzzylite_tolerance}) {
                    // The others at SDEF OWN BEH 1ST's peaks.
                    Inputs point{};
                    for (std::size_t other = 0; other < premises.size(); ++other) {
                        // Puck_Position is place 0 and SDEF its second term, hence index 1; OWN,
                        // BEH and 1ST are the first of theirs.
                        point.at(other) = controller.terms_of(premises.at(other))
                                              .at(other == 0 ? 1 : 0)
                                              .peak;
                    }
                    point.at(place) = at + offset;
                    points.push_back(point);
                }
            }
        }
    }
    return points;
}

// Writes the headers that driver_source() includes, so it must run in the same folder, with the
// same `number`, before build_driver().
void write_headers(const std::filesystem::path& folder, C_Number number) {
    for (const Header_Case& header_case : header_cases()) {
        // An adjusted controller cannot be expressed in options, so its header is made straight
        // from the controller rather than by running rule_export.
        if (header_case.adjust != nullptr) {
            const Controller controller = controller_for(header_case);
            write_file(folder / (header_case.name + ".h"),
                       c_header_text({controller, header_case.name, "", number}));
            continue;
        }
        std::vector<std::string> arguments = header_case.options;
        if (number == C_Number::float_number) {
            arguments.insert(arguments.end(), {"--number", "float"});
        }
        // The first case goes without --name, which holds the exporter's default name to the one
        // the driver calls.
        if (header_case.name != "desired_position") {
            arguments.insert(arguments.end(), {"--name", header_case.name});
        }
        arguments.insert(arguments.end(), {"-o", header_case.name + ".h", "rules.txt"});
        const std::vector<Pass> passes =
            header_case.whole_base ? whole_base() : partial_base();
        const In_Process_Run run = run_in_process(
            rule_export, folder, arguments, {{"rules.txt", rule_file_of(passes)}});
        if (run.status != 0) {
            throw std::runtime_error("rule_export failed: " + run.errors);
        }
    }
}

std::string Compiler::text() const {
    std::string line = program;
    for (const std::string& flag : flags) {
        line.append(" ").append(flag);
    }
    return line;
}

const std::vector<Compiler>& compilers() {
    // -Werror turns any warning in a generated header into a failed build. -D_GNU_SOURCE makes
    // feenableexcept visible, which -std=c99 would otherwise hide.
    static const std::vector<std::string> strict = {
        "-O2",     "-Wall",     "-Wextra",      "-Wfloat-equal",
        "-Werror", "-pedantic", "-D_GNU_SOURCE"};
    const auto with = [](std::vector<std::string> flags) {
        flags.insert(flags.end(), strict.begin(), strict.end());
        return flags;
    };
    // clang's every warning, but those of C++98 compatibility and padding,
    // which a user would not ask for.
    const std::vector<std::string> everything = {"-Weverything", "-Wno-c++98-compat",
                                                 "-Wno-c++98-compat-pedantic",
                                                 "-Wno-padded"};
    static const std::vector<Compiler> all = {
        {"gcc", with({"-std=c99"})},
        // x87 arithmetic, as 32-bit x86 has it: FLT_EVAL_METHOD 2.
        {"gcc", with({"-std=c99", "-mfpmath=387"})},
        {"clang", with({"-std=c99", "-Weverything", "-Wno-padded"})},
        {"g++", with({"-x", "c++", "-std=c++11", "-fno-exceptions", "-fno-rtti"})},
        {"g++", with({"-x", "c++", "-std=c++11", "-mfpmath=387"}), wider_than_double},
        {"clang++", with({"-x", "c++", "-std=c++17", everything[0], everything[1],
                          everything[2], everything[3]})},
    };
    return all;
}

// Returns an empty string once the driver is built, otherwise the reason it was not, a missing
// compiler included, for the caller to report.
std::string build_driver(const std::filesystem::path& folder, const Compiler& compiler,
                         C_Number number) {
    const std::string path = find_on_path(compiler.program);
    if (path.empty()) {
        return compiler.program + " is missing: install it (gcc, g++ or clang)";
    }
    write_file(folder / "driver.c", driver_source(number));
    std::vector<std::string> arguments = compiler.flags;
    // Together with -Werror this fails a float header that slips into double arithmetic unasked.
    if (number == C_Number::float_number) {
        arguments.emplace_back("-Wdouble-promotion");
    }
    // The source follows the flags because -x c++ applies to the files after it, and -lm follows
    // the source so that the linker already knows which functions are wanted.
    arguments.insert(arguments.end(), {"-o", "driver", "driver.c", "-lm"});
    const Run_Result run =
        run_program({path, arguments, folder}, std::chrono::seconds(120));
    return run.status == 0 ? ""
                           : run.output + run.errors + " (status " +
                                 std::to_string(run.status) + ")";
}

// One process answers all the points of a case, a line in and a line out, so the answers stand in
// the order of `points`. It needs the driver that build_driver() leaves in `folder`.
std::vector<double> driver_answers(const std::filesystem::path& folder,
                                   const Header_Case& header_case,
                                   const std::vector<Inputs>& points) {
    std::string input;
    for (const Inputs& point : points) {
        for (const double value : point) {
            input += hexadecimal(value) + " ";
        }
        input += "\n";
    }
    const Run_Result run =
        run_program({(folder / "driver").string(), {header_case.name}, folder, input});
    if (run.status != 0) {
        // -1: killed, as by SIGFPE where a floating-point exception is trapped.
        throw std::runtime_error("the driver failed on " + header_case.name +
                                 " with status " + std::to_string(run.status) + ": " +
                                 run.errors);
    }
    std::vector<double> answers;
    // Relies on the newline the driver prints after each answer. For "0x1.8p+1" and a newline,
    // `end` is 8, the text before it reads as 3, and `at` moves to 9, the size, which ends the
    // loop.
    for (std::size_t at = 0; at < run.output.size();) {
        const std::size_t end = run.output.find('\n', at);
        answers.push_back(
            std::strtod(run.output.substr(at, end - at).c_str(), nullptr));
        at = end + 1;
    }
    return answers;
}

bool agrees(double answer, double ours, double within) {
    if (std::isnan(answer) || std::isnan(ours)) {
        return std::isnan(answer) && std::isnan(ours);
    }
    if (within == 0) {
        // With no distance allowed the bits themselves are compared, because == would take -0 for
        // 0 and so miss what the signed_zero case is there to show.
        std::uint64_t answer_bits = 0;
        std::uint64_t our_bits = 0;
        std::memcpy(&answer_bits, &answer, sizeof answer);
        std::memcpy(&our_bits, &ours, sizeof ours);
        return answer_bits == our_bits;
    }
    return std::abs(answer - ours) <= within;
}

// Both ends count by size, as the lower may be the larger: a range of -6 to -0 gives 6. For -100
// to 100 it is 100, which scales wider_than_double to 1e-11.
double output_magnitude(const Controller& controller) {
    return std::max(std::abs(controller.lowest(conclusion)),
                    std::abs(controller.highest(conclusion)));
}

namespace {

/// Whether `value` lies within 1e-5 of a foot of one of `terms` (1e-5 of the
/// term's width, where wider than 1), but not on it.
bool near_a_foot(const std::vector<Triangle>& terms, double value) {
    for (const Triangle& term : terms) {
        // The width meant is the longer of the two slopes, not foot to foot: corners 0, 100 and
        // 200 give 1e-3, corners 0, 1 and 2 give 1e-5.
        const double within = 1e-5 * std::max({1.0, term.peak - term.left_foot,
                                               term.right_foot - term.peak});
        for (const double foot : {term.left_foot, term.right_foot}) {
            const double distance = std::abs(value - foot);
            // Just off a foot the degree is tiny, and float rounding may decide whether it passes
            // the tolerance and a rule fires. A value exactly on the foot has no such doubt and is
            // kept, as are nan and the infinities, which fail these comparisons.
            if (distance > 0 && distance <= within) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Points at which a float header can fairly be held to the evaluator in double: the header's
// points and as many random ones, rounded to float, less those with an input just off a foot.
std::vector<Inputs> float_points(const Controller& controller) {
    std::vector<Inputs> points = header_points(controller);
    // The same cases every run.
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp)
    std::mt19937 mix(20261218);
    // Taken before the loop, which makes `points` grow.
    const std::size_t telling = points.size();
    for (std::size_t count = 0; count < telling; ++count) {
        Inputs point{};
        for (std::size_t place = 0; place < premises.size(); ++place) {
            const std::vector<Triangle>& terms =
                controller.terms_of(premises.at(place));
            std::uniform_real_distribution<double> over(terms.front().left_foot,
                                                        terms.back().right_foot);
            point.at(place) = over(mix);
        }
        points.push_back(point);
    }
    std::vector<Inputs> kept;
    for (Inputs point : points) {
        bool fragile = false;
        for (std::size_t place = 0; place < premises.size(); ++place) {
            // Rounded before the test and stored, so both sides get the same value. A point on a
            // foot at 0.1 lands about 1.5e-9 off it as a float, and is therefore dropped.
            point.at(place) = static_cast<float>(point.at(place));
            fragile |=
                near_a_foot(controller.terms_of(premises.at(place)), point.at(place));
        }
        if (!fragile) {
            kept.push_back(point);
        }
    }
    return kept;
}

bool agrees_in_float(double answer, double ours, const Controller& controller) {
    if (std::isnan(answer) || std::isnan(ours)) {
        return std::isnan(answer) && std::isnan(ours);
    }
    const double width = controller.highest(conclusion) - controller.lowest(conclusion);
    // The first part allows for rounding within the evaluation, the second for rounding the answer
    // itself to float. Over -100 to 100 the first is 1e-4 * 200 = 0.02; a default of 1000 adds
    // 1000 / 2^24, about 6e-5.
    return std::abs(answer - ours) <= 1e-4 * width + std::abs(ours) * 0x1p-24;
}
