// The C header in the quick loop: its template filled in one pass, the host
// compiler building every header of the tests into one program that answers
// as the evaluator at a few points, bit for bit, the peaks' names holding
// the controller's own numbers, and no name that two headers both define.
#include "c_header_build.h"

#include "export/c_header.h"
#include "export/c_header_names.h"
#include "export/c_header_template.h"

#include "program_run.h"
#include "reference_points.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <stdexcept>

namespace {

/// Every seventeenth of the points that the full tests take, for seconds.
std::vector<Inputs> a_few_of(const std::vector<Inputs>& all) {
    std::vector<Inputs> few;
    // Takes indexes 0, 17, 34 and so on, so 40 points give 3. A list that is not empty keeps at
    // least its first point.
    for (std::size_t at = 0; at < all.size(); at += 17) {
        few.push_back(all[at]);
    }
    return few;
}

TEST(C_Header_Template, puts_each_value_in_its_placeholder_in_one_pass) {
    // The name "points" is also the end of "midpoints", so a placeholder must match as a whole.
    // The value of "name" is itself spelled as a placeholder: a second pass over the result would
    // turn "@points@_x" into "100_x".
    const std::vector<Template_Value> values = {
        {"points", "100"}, {"midpoints", "m"}, {"name", "@points@"}, {"empty", ""}};
    // In "a@points@@points@b" the two middle signs stand side by side: one closes the first
    // placeholder and the next opens the second, so neither may serve twice.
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
    // In turn: a name one letter short, a name in the wrong case, a placeholder never closed, a
    // lone sign, and a lone sign after a placeholder that could be filled.
    for (const std::string_view text :
         {"@point@", "@POINTS@", "@points", "x @ y", "@points@ and @"}) {
        EXPECT_THROW((void)filled(text, values), std::logic_error) << text;
    }
}

TEST(C_Header, the_host_compiler_builds_it_and_it_answers_as_the_evaluator) {
    const Scratch_Folder folder;
    write_headers(folder.path());
    const Compiler& host = compilers().front();
    // The headers must be in the folder before this, as the driver includes them all. One build
    // serves every case below, and without it there is nothing to run, so a failure ends the test
    // here.
    ASSERT_EQ(build_driver(folder.path(), host), "") << host.text();
    for (const Header_Case& header_case : header_cases()) {
        SCOPED_TRACE(header_case.name);
        const Controller controller = controller_for(header_case);
        const Evaluator evaluator(controller);
        const std::vector<Inputs> points = a_few_of(header_points(controller));

        const std::vector<double> answers =
            driver_answers(folder.path(), header_case, points);

        // Answers are matched to points by index, so a driver that stopped early must end the test
        // before the loop reads past the last answer.
        ASSERT_EQ(answers.size(), points.size());
        for (std::size_t at = 0; at < points.size(); ++at) {
            const double ours = evaluator.evaluate(points[at]);
            // Plain equality would not do: NaN never equals itself, and 0.0 equals -0.0 although
            // their bits differ.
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
    // The number type must be the one the headers were written with just above, since it also
    // decides how the driver is built.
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
            // The evaluator still works in double, on inputs already rounded to float, so what
            // differs is the arithmetic and not the point. The bound depends on the output range,
            // which is why the controller is passed along.
            const double ours = evaluator.evaluate(points[at]);
            EXPECT_TRUE(agrees_in_float(answers[at], ours, controller))
                << point_text(points[at]) << ": the header gives " << answers[at]
                << ", the evaluator " << ours;
        }
    }
}

std::string in_case(std::string text, int (*change)(int)) {
    for (char& letter : text) {
        // The functions of cctype are undefined for negative values other than EOF, and a plain
        // char may be negative, hence the step through unsigned char.
        letter = static_cast<char>(change(static_cast<unsigned char>(letter)));
    }
    return text;
}

std::string upper(const std::string& text) {
    return in_case(text, std::toupper);
}

// Printed as hexadecimal floating constants, every bit of each macro shows.
TEST(C_Header, names_each_peak_with_the_controllers_own_number) {
    const Scratch_Folder folder;
    write_headers(folder.path());
    for (const char* name : {"on_the_rink", "signed_zero"}) {
        SCOPED_TRACE(name);
        const Controller controller = controller_for(header_case_named(name));
        // Builds a C program that prints one macro a line, such as ON_THE_RINK_ followed by the
        // variable's and the term's names in capitals.
        std::string program = std::string("#include <stdio.h>\n#include \"") + name +
                              ".h\"\nint main(void) {\n";
        std::vector<double> peaks;
        for (std::size_t index = 0; index < variable_count; ++index) {
            const auto variable = static_cast<Variable>(index);
            const std::vector<Triangle>& terms = controller.terms_of(variable);
            for (std::size_t term = 0; term < terms.size(); ++term) {
                // The raw string keeps the backslash and the n as two characters, so the escape is
                // read by the C compiler and not by this one.
                program +=
                    R"(    printf("%a\n", )" +
                    upper(std::string(name) + "_" +
                          std::string(variable_name(variable)) + "_" +
                          std::string(term_text(variable, static_cast<Term>(term)))) +
                    ");\n";
                // Pushed in the order of the printf calls, so that line n of the output belongs to
                // peaks[n].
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
        // Each peak takes the text up to the next newline. With "0x1p+0\n0x1.8p+1\n" the first
        // line ends at 6 and reads as 1, and the second begins at 7 and reads as 3. A missing line
        // ends the test.
        for (const double peak : peaks) {
            const std::size_t end = run.output.find('\n', at);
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
    // Terms, clamping and a default value are all set, so that names which depend on them are in
    // the text as well.
    controller.terms = membership_functions({});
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
    // The loop has no step of its own because both paths move on: past one byte outside a word, or
    // past a whole word. In "(ctl_x)" the word runs from 1 to 6.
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
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix: with "ctl", both "ctl_x" and "CTL_X" count, but "my_ctl" does not.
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
    // Were the scan to find no names, the loops below would compare nothing and pass.
    ASSERT_GT(ours.size(), 20U);
    std::size_t tried = 0;
    for (const std::string& defined : ours) {
        // Tries each underscore after the prefix as the end of a longer name. For "ctl_abc_def"
        // the cut at 7 gives "ctl_abc". A name defined in capitals is lowered first, so
        // "CTL_ABC_DEF" leads to the same one. The bare "ctl" is too short to enter the loop.
        for (std::size_t cut = name.size() + 1; cut < defined.size(); ++cut) {
            const std::string longer =
                name + "_" +
                in_case(defined.substr(name.size() + 1, cut - name.size() - 1),
                        std::tolower);
            // Only a cut at an underscore counts, and a result that is refused as a C name can
            // have no header to clash with.
            if (defined[cut] != '_' || !why_not_a_c_name(longer).empty()) {
                continue;
            }
            ++tried;
            for (const std::string& theirs : names_defined(longer)) {
                EXPECT_EQ(ours.count(theirs), 0U)
                    << theirs << ", of " << name << " and of " << longer;
            }
        }
    }
    // Shows that enough longer names passed the filter for the comparison to mean something.
    EXPECT_GT(tried, 20U);
}

// C99 tells apart only the first 63 characters of a name.
TEST(C_Header, makes_no_name_longer_than_63_characters_from_the_longest_name) {
    const std::string longest(longest_c_name, 'a');
    // These two checks pin the name to the very limit: it is accepted, and one letter more is
    // refused. The names built on it are therefore the longest that a header can be asked for, in
    // double and in float.
    ASSERT_EQ(why_not_a_c_name(longest), "");
    ASSERT_NE(why_not_a_c_name(longest + "a"), "");
    for (const std::string& name : names_defined(longest)) {
        EXPECT_LE(name.size(), 63U) << name;
    }
}

} // namespace
