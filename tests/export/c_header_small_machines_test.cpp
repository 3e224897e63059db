// The float header on the small machines it is for: on an ATmega328P, built
// by avr-gcc and run in simavr at 16 MHz, it answers within its bound from
// tables in flash, adding no more than 64 bytes to the RAM the driver takes
// alone and staying within 600 bytes of stack; and built for a Cortex-M4F
// with every double promotion an error, it calls no double routine. The test
// command installs gcc-avr, avr-libc, simavr, gcc-arm-none-eabi and
// libnewlib-arm-none-eabi. The cycles each answer takes are the benchmark's
// (bench/c_header_avr.sh), from the same driver.
#include "c_header_build.h"

#include "program_run.h"
#include "reference_points.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

/// As the Arduino's tools build a sketch: for size, every warning an error.
const std::vector<std::string> avr_flags = {
    "-mmcu=atmega328p",   "-Os",       "-std=c99", "-Wall", "-Wextra",
    "-Wdouble-promotion", "-pedantic", "-Werror"};

/// Every bit of a float, as the driver's constants.
std::string float_constant(double value) {
    if (std::isnan(value)) {
        return "__builtin_nanf(\"\")";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-__builtin_inff()" : "__builtin_inff()";
    }
    std::array<char, 64> text{};
    (void)std::snprintf(text.data(), text.size(), "%af", value);
    return text.data();
}

std::string points_source(const std::string& name, const std::vector<Inputs>& points) {
    std::string text = "#define POINT_COUNT " + std::to_string(points.size()) +
                       "U\n#define CONTROLLER " + name +
                       "\nstatic const float points_[POINT_COUNT][4] PROGMEM = {\n";
    for (const Inputs& point : points) {
        text += "    {" + float_constant(point[0]) + ", " + float_constant(point[1]) +
                ", " + float_constant(point[2]) + ", " + float_constant(point[3]) +
                "},\n";
    }
    return text + "};\n";
}

/// Runs `program` found on the path; "" when it worked, else why not.
std::string run_tool(const std::string& program,
                     const std::vector<std::string>& arguments, const fs::path& folder,
                     Run_Result& run) {
    const std::string path = find_on_path(program);
    if (path.empty()) {
        return program + " is missing: install Debian's gcc-avr, avr-libc, simavr, "
                         "gcc-arm-none-eabi and libnewlib-arm-none-eabi";
    }
    run = run_program({path, arguments, folder}, std::chrono::seconds(300));
    return run.status == 0 ? ""
                           : program + " failed: " + run.output + run.errors +
                                 " (status " + std::to_string(run.status) + ")";
}

/// The bytes of .data and .bss of an AVR program, as avr-size lists them.
std::size_t ram_of(const fs::path& folder, const std::string& program) {
    Run_Result run;
    const std::string failure = run_tool("avr-size", {"-A", program}, folder, run);
    EXPECT_EQ(failure, "");
    std::size_t bytes = 0;
    std::istringstream lines(run.output);
    std::string section;
    std::size_t size = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        if (fields >> section >> size && (section == ".data" || section == ".bss")) {
            bytes += size;
        }
    }
    return bytes;
}

/// What the driver told over the UART: each answer and the stack it took.
struct Uart_Report {
    std::vector<double> answers;
    std::size_t stack = 0;
};

Uart_Report uart_report(const std::string& text) {
    Uart_Report report;
    const std::regex answer_line("A ([0-9a-f]{8}) [0-9]+");
    for (auto line = std::sregex_iterator(text.begin(), text.end(), answer_line);
         line != std::sregex_iterator(); ++line) {
        const auto bits =
            static_cast<std::uint32_t>(std::stoul((*line)[1], nullptr, 16));
        float answer = 0;
        std::memcpy(&answer, &bits, sizeof answer);
        report.answers.push_back(answer);
    }
    std::smatch stack;
    if (std::regex_search(text, stack, std::regex("S ([0-9]+)"))) {
        report.stack = std::stoul(stack[1]);
    }
    return report;
}

// A full base with every option, and a partial one with --range, where
// points without a rule answer NaN: one build and one simavr run each.
TEST(C_Header_In_Float, on_an_atmega328p_answers_within_its_bound_from_flash) {
    const Scratch_Folder folder;
    write_headers(folder.path(), C_Number::float_number);
    const std::string driver =
        (fs::path(PROJECT_SOURCE_FOLDER) / "tests" / "export" / "avr_driver.c")
            .string();
    for (const std::string name : {"on_the_rink", "partial"}) {
        SCOPED_TRACE(name);
        const Controller controller = controller_for(header_case_named(name));
        const Evaluator evaluator(controller);
        // As many as the flash holds beside the driver and the header.
        std::vector<Inputs> points;
        const std::vector<Inputs> all = float_points(controller);
        for (std::size_t at = 0; at < all.size(); at += 6) {
            points.push_back(all[at]);
        }
        const fs::path place = folder.path() / name;
        fs::create_directory(place);
        fs::copy_file(folder.path() / (name + ".h"), place / "controller.h");
        write_file(place / "points.h", points_source(name, points));
        Run_Result run;
        std::vector<std::string> alone = avr_flags;
        alone.insert(alone.end(), {"-DALONE", "-I.", "-o", "alone.elf", driver});
        ASSERT_EQ(run_tool("avr-gcc", alone, place, run), "");
        std::vector<std::string> with_header = avr_flags;
        with_header.insert(with_header.end(), {"-I.", "-o", "driver.elf", driver});
        ASSERT_EQ(run_tool("avr-gcc", with_header, place, run), "");

        ASSERT_EQ(run_tool("simavr",
                           {"-m", "atmega328p", "-f", "16000000", "driver.elf"}, place,
                           run),
                  "");

        EXPECT_LE(ram_of(place, "driver.elf"), ram_of(place, "alone.elf") + 64);
        const Uart_Report report = uart_report(run.errors);
        EXPECT_GT(report.stack, 0U);
        EXPECT_LE(report.stack, 600U);
        ASSERT_EQ(report.answers.size(), points.size()) << run.errors.substr(0, 2000);
        std::size_t differing = 0;
        for (std::size_t at = 0; at < points.size(); ++at) {
            const double ours = evaluator.evaluate(points[at]);
            if (!agrees_in_float(report.answers[at], ours, controller) &&
                ++differing <= 5) {
                ADD_FAILURE() << point_text(points[at]) << ": the header gives "
                              << report.answers[at] << ", the evaluator " << ours;
            }
        }
        EXPECT_EQ(differing, 0U);
    }
}

/// Whether `name` is a routine of double arithmetic in ARM's run-time ABI:
/// __aeabi_dadd and its kind, and the conversions to double.
bool double_routine(const std::string& name) {
    const std::string prefix = "__aeabi_";
    if (name.rfind(prefix, 0) != 0) {
        return false;
    }
    const std::string routine = name.substr(prefix.size());
    return routine.front() == 'd' ||
           (routine.size() > 2 && routine.compare(routine.size() - 2, 2, "2d") == 0);
}

TEST(C_Header_In_Float, compiles_for_a_cortex_m4f_without_a_double_routine) {
    ASSERT_TRUE(double_routine("__aeabi_dadd"));
    ASSERT_TRUE(double_routine("__aeabi_f2d"));
    ASSERT_FALSE(double_routine("__aeabi_fadd"));
    ASSERT_FALSE(double_routine("__aeabi_ul2f"));
    const Scratch_Folder folder;
    write_headers(folder.path(), C_Number::float_number);
    // Every header in one object, each function used.
    std::string source;
    for (const Header_Case& header_case : header_cases()) {
        source += "#include \"" + header_case.name + ".h\"\n";
    }
    for (const Header_Case& header_case : header_cases()) {
        source += "float use_" + header_case.name +
                  "(float a, float b, float c, float d);\n" + "float use_" +
                  header_case.name + "(float a, float b, float c, float d) {\n" +
                  "    return " + header_case.name + "(a, b, c, d);\n}\n";
    }
    write_file(folder.path() / "use.c", source);
    Run_Result run;
    ASSERT_EQ(
        run_tool("arm-none-eabi-gcc",
                 {"-mcpu=cortex-m4", "-mthumb", "-mfloat-abi=hard", "-mfpu=fpv4-sp-d16",
                  "-std=c99", "-O2", "-Wall", "-Wextra", "-Wdouble-promotion",
                  "-pedantic", "-Werror", "-c", "-o", "use.o", "use.c"},
                 folder.path(), run),
        "");

    ASSERT_EQ(run_tool("arm-none-eabi-nm", {"use.o"}, folder.path(), run), "");

    std::istringstream lines(run.output);
    std::size_t functions = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(line.rfind(' ') + 1);
        EXPECT_FALSE(double_routine(name)) << "calls " << name;
        functions += name.rfind("use_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(functions, header_cases().size()) << run.output;
}

} // namespace
