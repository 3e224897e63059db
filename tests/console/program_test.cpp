// What every program's main does around its work: running out of memory is
// told, with the status of a failure, by every program alike.
#include "console/program.h"

#include <gtest/gtest.h>

#include <new>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Ended {
    int status;
    std::string errors;
};

/// Runs `work` as a program in a child, so that what run_program sets up
/// (signals, standard descriptors) stays there.
Ended run_in_child(const Program& program) {
    int ends[2];
    if (pipe(ends) != 0) {
        throw std::runtime_error("no pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDERR_FILENO);
        close(ends[0]);
        char name[] = "program";
        char* argv[] = {name, nullptr};
        _exit(run_program(program, 1, argv));
    }
    close(ends[1]);
    Ended ended{-1, ""};
    char block[256];
    for (ssize_t got = 0; (got = read(ends[0], block, sizeof block)) > 0;) {
        ended.errors.append(block, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        ended.status = WEXITSTATUS(status);
    }
    return ended;
}

Exit_Status run_out_of_memory(const std::vector<std::string>& /*arguments*/,
                              const Console& /*console*/) {
    throw std::bad_alloc();
}

template <const char* name, const char* action> const Program_Description& described() {
    static const Program_Description description{name, action};
    return description;
}

constexpr char writer[] = "rule_writer";
constexpr char go_on[] = "go on";
constexpr char exporter[] = "rule_export";
constexpr char export_action[] = "export";

TEST(Program, tells_running_out_of_memory_with_the_status_of_a_failure) {
    const Program programs[] = {
        {described<writer, go_on>, run_out_of_memory},
        {described<exporter, export_action>, run_out_of_memory}};
    for (const Program& program : programs) {
        const Program_Description& description = program.describe();
        SCOPED_TRACE(description.name);

        const Ended ended = run_in_child(program);

        EXPECT_EQ(ended.status, 2);
        EXPECT_EQ(ended.errors, description.name + ": cannot " + description.action +
                                    ": out of memory\n");
    }
}

} // namespace
