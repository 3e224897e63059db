// Building and installing: a plain configure looks for none of the test
// tools, and `cmake --install` puts every program and its manual page, and
// nothing else, under the prefix.
#include "program_run.h"
#include "scratch_folder.h"
#include "suite_programs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;

// Every file under `folder`, as a path relative to it.
std::set<std::string> files_under(const fs::path& folder) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) {
            files.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return files;
}

// Says which file differs, rather than printing both contents.
testing::AssertionResult same_content(const fs::path& copy, const fs::path& original) {
    const std::optional<std::string> original_content = read_file(original);
    if (!original_content) {
        return testing::AssertionFailure() << "cannot read " << original;
    }
    if (read_file(copy) != original_content) {
        return testing::AssertionFailure() << copy << " is not a copy of " << original;
    }
    return testing::AssertionSuccess();
}

bool is_executable(const fs::path& file) {
    const fs::perms owner_runs = fs::status(file).permissions() & fs::perms::owner_exec;
    return owner_runs != fs::perms::none;
}

TEST(Install, puts_each_program_and_its_page_under_the_prefix) {
    const Scratch_Folder prefix;
    const Run_Result install = run_program(
        {CMAKE_PROGRAM,
         {"--install", PROJECT_BUILD_FOLDER, "--prefix", prefix.path().string()}});
    ASSERT_EQ(install.status, 0) << install.errors;

    std::set<std::string> expected;
    for (const std::string& program : suite_programs()) {
        SCOPED_TRACE(program);
        const std::string binary = "bin/" + program;
        const std::string page = "share/man/man1/" + program + ".1";
        expected.insert({binary, page});

        EXPECT_TRUE(same_content(prefix.path() / binary,
                                 fs::path(PROJECT_BUILD_FOLDER) / program));
        EXPECT_TRUE(is_executable(prefix.path() / binary));
        EXPECT_TRUE(same_content(prefix.path() / page, manual_page(program)));
    }
    EXPECT_EQ(files_under(prefix.path()), expected);
}

// Configures a preset in a scratch folder with every place CMake looks for
// packages and programs hidden, so that any search it makes fails; the
// compiler and Ninja are given by path.
Run_Result configure_blind(const std::string& preset, const fs::path& build_folder) {
    return run_program({CMAKE_PROGRAM,
                        {"--preset", preset, "-B", build_folder.string(),
                         std::string("-DCMAKE_CXX_COMPILER=") + CXX_COMPILER,
                         std::string("-DCMAKE_MAKE_PROGRAM=") + MAKE_PROGRAM,
                         "-DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF",
                         "-DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF",
                         "-DCMAKE_FIND_USE_CMAKE_ENVIRONMENT_PATH=OFF",
                         "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
                         "-DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF"},
                        PROJECT_SOURCE_FOLDER});
}

// The test preset is the control: were the hiding to fail, it would
// configure too, and the default preset's success would prove nothing.
TEST(Build, plain_configure_needs_no_test_tool) {
    const Scratch_Folder scratch;
    const Run_Result plain = configure_blind("default", scratch.path() / "default");
    const Run_Result tested = configure_blind("test", scratch.path() / "test");

    EXPECT_EQ(plain.status, 0) << plain.output << plain.errors;
    EXPECT_FALSE(fs::exists(scratch.path() / "default/tests"));
    EXPECT_NE(tested.status, 0);
    EXPECT_NE(tested.errors.find("GTest"), std::string::npos) << tested.errors;
}

} // namespace
