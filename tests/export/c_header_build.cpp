// The driver reads points as hexadecimal floating constants and prints each
// answer as one, so that every bit passes both ways.
#include "c_header_build.h"

#include "export/command_line.h"
#include "export/rule_export.h"

#include "in_process_run.h"
#include "program_run.h"
#include "scratch_folder.h"
#include "writer_sessions.h"

#include <cstdio>
#include <stdexcept>

namespace {

std::string hexadecimal(double value) {
    char text[64];
    (void)std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string driver_source() {
    std::string includes;
    std::string choices;
    for (const Header_Case& header_case : header_cases()) {
        includes += "#include \"" + header_case.name + ".h\"\n";
        choices += "    if (strcmp(argv[1], \"" + header_case.name + "\") == 0) {\n" +
                   "        chosen = " + header_case.name + ";\n    }\n";
    }
    return "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n" + includes +
           "\ntypedef double (*Controller)(double, double, double, double);\n\n"
           "int main(int argc, char** argv) {\n"
           "    Controller chosen = 0;\n    char line[512];\n"
           "    if (argc != 2) {\n        return 2;\n    }\n" +
           choices +
           "    if (chosen == 0) {\n        return 2;\n    }\n"
           "    while (fgets(line, sizeof line, stdin) != NULL) {\n"
           "        char* at = line;\n        double inputs[4];\n        int input;\n"
           "        for (input = 0; input < 4; ++input) {\n"
           "            inputs[input] = strtod(at, &at);\n        }\n"
           "        printf(\"%a\\n\", chosen(inputs[0], inputs[1], inputs[2], "
           "inputs[3]));\n"
           "    }\n    return 0;\n}\n";
}

} // namespace

const std::vector<Header_Case>& header_cases() {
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
    };
    return cases;
}

Controller controller_for(const Header_Case& header_case) {
    const Rule_Base base =
        rule_base_of(header_case.whole_base ? whole_base() : partial_base());
    std::vector<std::string> arguments = header_case.options;
    arguments.emplace_back("rules.txt");
    return controller_of(base, read_export_command(arguments).controller);
}

void write_headers(const std::filesystem::path& folder) {
    for (const Header_Case& header_case : header_cases()) {
        std::vector<std::string> arguments = header_case.options;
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

const std::vector<Compiler>& compilers() {
    static const std::vector<std::string> strict = {"-O2", "-Wall", "-Wextra",
                                                    "-Werror", "-pedantic"};
    const auto with = [](std::vector<std::string> flags) {
        flags.insert(flags.end(), strict.begin(), strict.end());
        return flags;
    };
    static const std::vector<Compiler> all = {
        {"gcc", with({"-std=c99"})},
        {"clang", with({"-std=c99"})},
        {"g++", with({"-x", "c++", "-std=c++11", "-fno-exceptions", "-fno-rtti"})},
        {"clang++", with({"-x", "c++", "-std=c++17"})},
    };
    return all;
}

std::string build_driver(const std::filesystem::path& folder,
                         const Compiler& compiler) {
    const std::string path = find_on_path(compiler.program);
    if (path.empty()) {
        return compiler.program + " is missing: install it (gcc, g++ or clang)";
    }
    write_file(folder / "driver.c", driver_source());
    std::vector<std::string> arguments = compiler.flags;
    arguments.insert(arguments.end(), {"-o", "driver", "driver.c"});
    const Run_Result run =
        run_program({path, arguments, folder}, std::chrono::seconds(120));
    return run.status == 0 ? ""
                           : run.output + run.errors + " (status " +
                                 std::to_string(run.status) + ")";
}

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
        throw std::runtime_error("the driver failed: " + run.errors);
    }
    std::vector<double> answers;
    for (std::size_t at = 0; at < run.output.size();) {
        const std::size_t end = run.output.find('\n', at);
        answers.push_back(
            std::strtod(run.output.substr(at, end - at).c_str(), nullptr));
        at = end + 1;
    }
    return answers;
}
