// The C header that rule_export writes, compiled by gcc and clang as C99 and
// by g++ and clang++ as C++ with every warning an error, under SSE and x87
// arithmetic, answering what the engine's evaluation answers at every
// telling point, bit for bit, and raising no floating-point exception; and
// an object that uses it holding no writable data and calling no allocator.
#include "c_header_build.h"

#include "export/c_header_names.h"

#include "program_run.h"
#include "reference_points.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// The headers are written once, then each compiler builds its own driver from them, which is asked
// at the points of every case. The evaluator gives the expected answers, so none are fixed here.
TEST(C_Header, every_compiler_builds_it_and_it_answers_as_the_evaluator_bit_for_bit) {
    const Scratch_Folder folder;
    write_headers(folder.path());
    for (const Compiler& compiler : compilers()) {
        SCOPED_TRACE(compiler.text());
        // Every header in one translation unit: their names do not clash.
        ASSERT_EQ(build_driver(folder.path(), compiler), "");
        for (const Header_Case& header_case : header_cases()) {
            SCOPED_TRACE(header_case.name);
            const Controller controller = controller_for(header_case);
            const Evaluator evaluator(controller);
            const std::vector<Inputs> points = header_points(controller);
            // The allowance grows with the size of the controller's outputs. A compiler whose
            // tolerance is 0 gets 0 here, however large they are.
            const double within = compiler.tolerance * output_magnitude(controller);

            const std::vector<double> answers =
                driver_answers(folder.path(), header_case, points);

            // Fatal, because the loop below reads answers at the index of a point and would run
            // past the end of a shorter list.
            ASSERT_EQ(answers.size(), points.size());
            std::size_t differing = 0;
            for (std::size_t at = 0; at < points.size(); ++at) {
                const double ours = evaluator.evaluate(points[at]);
                // The count goes up only on a disagreement, as && stops before it otherwise. With
                // 8 disagreements five are printed, and the check after the loop still sees 8.
                if (!agrees(answers[at], ours, within) && ++differing <= 5) {
                    ADD_FAILURE() << point_text(points[at]) << ": the header gives "
                                  << answers[at] << ", the evaluator " << ours;
                }
            }
            EXPECT_EQ(differing, 0U);
        }
    }
}

// The number type goes both to the headers and to the driver built on them, so that the two agree
// on it. The evaluator still answers in double, and the bound comes from the controller, not from
// the compiler's tolerance.
TEST(C_Header_In_Float, every_compiler_builds_it_and_it_answers_within_its_bound) {
    const Scratch_Folder folder;
    write_headers(folder.path(), C_Number::float_number);
    for (const Compiler& compiler : compilers()) {
        SCOPED_TRACE(compiler.text() + " -Wdouble-promotion");
        ASSERT_EQ(build_driver(folder.path(), compiler, C_Number::float_number), "");
        for (const Header_Case& header_case : header_cases()) {
            SCOPED_TRACE(header_case.name);
            const Controller controller = controller_for(header_case);
            const Evaluator evaluator(controller);
            const std::vector<Inputs> points = float_points(controller);

            const std::vector<double> answers =
                driver_answers(folder.path(), header_case, points);

            ASSERT_EQ(answers.size(), points.size());
            std::size_t differing = 0;
            for (std::size_t at = 0; at < points.size(); ++at) {
                const double ours = evaluator.evaluate(points[at]);
                if (!agrees_in_float(answers[at], ours, controller) &&
                    ++differing <= 5) {
                    ADD_FAILURE() << point_text(points[at]) << ": the header gives "
                                  << answers[at] << ", the evaluator " << ours;
                }
            }
            EXPECT_EQ(differing, 0U);
        }
    }
}

TEST(C_Header, answers_nan_only_where_no_rule_fires_and_no_default_is_given) {
    const Scratch_Folder folder;
    write_headers(folder.path());
    ASSERT_EQ(build_driver(folder.path(), compilers().front()), "");
    struct Row {
        const char* name;
        Inputs point;
        bool nan;
    };
    // The point that starts with -5 is asked of three headers: it is NaN from desired_position but
    // a number from clamped and with_a_default. NaN inputs stay NaN even in clamped. In partial
    // the second input alone decides between the last two rows.
    const Row rows[] = {
        {"desired_position", {1, 0, 0, 0}, false},
        {"desired_position", {-5, 0, 0, 0}, true},
        {"clamped", {-5, 0, 0, 0}, false},
        {"clamped", {NAN, NAN, NAN, NAN}, true},
        {"with_a_default", {-5, 0, 0, 0}, false},
        {"partial", {3, 0, 0.5, 0}, true},
        {"partial", {3, 1, 0.5, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " at " + point_text(row.point));

        const double answer =
            driver_answers(folder.path(), header_case_named(row.name), {row.point})
                .at(0);

        EXPECT_EQ(std::isnan(answer), row.nan) << answer;
    }
}

/// nm's lines of the object: "TYPE NAME" for each symbol.
std::vector<std::pair<char, std::string>> symbols_of(const std::string& listing) {
    std::vector<std::pair<char, std::string>> symbols;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        // In nm's listing an address stands before a defined symbol and none before an undefined
        // one, so the fields are counted from the end: '0000 T f' gives T and f, 'U malloc' gives
        // U and malloc. Lines of fewer than two words are skipped.
        if (words.size() >= 2) {
            symbols.emplace_back(words[words.size() - 2].at(0), words.back());
        }
    }
    return symbols;
}

TEST(C_Header, an_object_using_it_holds_no_writable_data_and_allocates_nothing) {
    const Scratch_Folder folder;
    write_headers(folder.path());
    write_file(folder.path() / "use.c",
               "#include \"desired_position.h\"\n"
               "double use_controller(double a, double b, double c, double d);\n"
               "double use_controller(double a, double b, double c, double d) {\n"
               "    return desired_position(a, b, c, d);\n}\n");
    const std::string nm = find_on_path("nm");
    ASSERT_NE(nm, "") << "nm is missing: install binutils";
    // The C allocators and, for the C++ compilers, the mangled names of operator new, new[],
    // delete and delete[].
    const std::set<std::string> allocators = {"malloc", "calloc", "realloc", "free",
                                              "_Znwm",  "_Znam",  "_ZdlPv",  "_ZdaPv"};
    for (const Compiler& compiler : compilers()) {
        for (const char* optimisation : {"-O0", "-O2"}) {
            SCOPED_TRACE(compiler.text() + " " + optimisation);
            const std::string path = find_on_path(compiler.program);
            ASSERT_NE(path, "") << compiler.program << " is missing: install it";
            std::vector<std::string> arguments = compiler.flags;
            // The level comes after the compiler's own flags because the last -O given is the one
            // that gcc and clang obey.
            arguments.insert(arguments.end(),
                             {optimisation, "-c", "-o", "use.o", "use.c"});
            const Run_Result compiled = run_program({path, arguments, folder.path()});
            ASSERT_EQ(compiled.status, 0) << compiled.errors;

            const Run_Result nm_run = run_program({nm, {"use.o"}, folder.path()});

            ASSERT_EQ(nm_run.status, 0) << nm_run.errors;
            bool tables_read_only = false;
            for (const auto& [type, name] : symbols_of(nm_run.output)) {
                // These are nm's letters for writable sections: b for zeroed data, d for
                // initialised data, c for common symbols, g and s for small data. Both cases are
                // listed, since local and global symbols differ in case.
                EXPECT_EQ(std::string("bBdDcCgGsS").find(type), std::string::npos)
                    << "writable: " << type << " " << name;
                // U marks a symbol that the object needs from elsewhere. The __cxa_ prefix is the
                // C++ runtime's, for exceptions and guarded statics.
                EXPECT_FALSE(type == 'U' && (allocators.count(name) != 0 ||
                                             name.rfind("__cxa_", 0) == 0))
                    << "calls " << name;
                // One local read-only symbol is enough. The name is searched for, not compared,
                // since a C++ compiler may mangle it or add to it.
                tables_read_only |=
                    type == 'r' &&
                    name.find("desired_position_midpoints_") != std::string::npos;
            }
            // Without optimisation the tables must be there to be seen; at -O2 a compiler may fold
            // them into the code, so their absence proves nothing. Making a std::string compares
            // text, not addresses.
            if (std::string(optimisation) == "-O0") {
                EXPECT_TRUE(tables_read_only) << nm_run.output;
            }
        }
    }
}

/// The words of `text`, one a line or blank separated, that begin with a
/// letter.
std::set<std::string> words_of(const std::string& text) {
    std::set<std::string> words;
    std::istringstream lines(text);
    for (std::string word; lines >> word;) {
        // This drops names that begin with an underscore and any punctuation. The cast matters
        // because isalpha is undefined for a negative char.
        if (std::isalpha(static_cast<unsigned char>(word.front())) != 0) {
            words.insert(word);
        }
    }
    return words;
}

// clang lists what the headers declare, and the macros they define beside
// its own; every one that does not begin with _ (the implementation's) is
// refused, one in lower case for being the library's or a keyword.
TEST(C_Header_Names, refuses_every_name_the_c_library_headers_declare_or_define) {
    const Scratch_Folder folder;
    std::string source;
    for (const char* header :
         {"assert.h",    "complex.h",     "ctype.h",  "errno.h",    "fenv.h",
          "float.h",     "inttypes.h",    "iso646.h", "limits.h",   "locale.h",
          "math.h",      "setjmp.h",      "signal.h", "stdalign.h", "stdarg.h",
          "stdatomic.h", "stdbool.h",     "stddef.h", "stdint.h",   "stdio.h",
          "stdlib.h",    "stdnoreturn.h", "string.h", "tgmath.h",   "threads.h",
          "time.h",      "uchar.h",       "wchar.h",  "wctype.h"}) {
        source += std::string("#include <") + header + ">\n";
    }
    write_file(folder.path() / "all.c", source);
    write_file(folder.path() / "none.c", "");
    const std::string clang = find_on_path("clang");
    ASSERT_NE(clang, "") << "clang is missing: install clang";
    // The arguments are taken by value since the standard is put before them and the file after. A
    // fatal assertion cannot be used here: it returns nothing, and the lambda returns a string.
    const auto run = [&](const char* file, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "-std=c2x");
        arguments.emplace_back(file);
        const Run_Result result = run_program({clang, arguments, folder.path()});
        EXPECT_EQ(result.status, 0) << result.errors;
        return result.output;
    };
    const auto macros_of = [](const std::string& listing) {
        // "#define NAME VALUE" or "#define NAME(ARGUMENTS) VALUE"
        std::set<std::string> names;
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            // '#define ' is 8 characters long, so the name starts at 8. For '#define EOF (-1)' the
            // blank is at 11 and 3 characters are taken; a name with nothing after it runs to the
            // end of the line.
            const std::size_t end = line.find_first_of(" (", 8);
            names.insert(line.substr(8, end - 8));
        }
        return names;
    };
    std::set<std::string> names =
        words_of(run("all.c", {"-fsyntax-only", "-Xclang", "-ast-list"}));
    const std::set<std::string> predefined = macros_of(run("none.c", {"-E", "-dM"}));
    for (const std::string& macro : macros_of(run("all.c", {"-E", "-dM"}))) {
        if (predefined.count(macro) == 0 && macro.front() != '_') {
            names.insert(macro);
        }
    }
    // A floor on the count, so that an empty listing cannot let the loop below pass with nothing
    // to check.
    ASSERT_GT(names.size(), 1000U);
    for (const std::string& name : names) {
        if (name.find("::") != std::string::npos) {
            continue; // a member
        }
        const std::string why = why_not_a_c_name(name);
        EXPECT_NE(why, "") << name;
        const bool lower = std::none_of(name.begin(), name.end(), [](char letter) {
            return std::isupper(static_cast<unsigned char>(letter)) != 0;
        });
        if (lower) {
            // A name with capitals may be refused for its case alone, so the reason is checked
            // only where that cannot be it.
            EXPECT_TRUE(why.find("standard library") != std::string::npos ||
                        why.find("keyword") != std::string::npos)
                << name << ": " << why;
        }
    }
}

} // namespace
