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
Ended run_in_child(const Program& program, const Program_Work& work) {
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
        _exit(run_program(program, 1, argv, work));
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

TEST(Program, tells_running_out_of_memory_with_the_status_of_a_failure) {
    const Program programs[] = {{"rule_writer", "go on", true},
                                {"rule_check", "check", false},
                                {"rule_export", "export", false}};
    for (const Program& program : programs) {
        SCOPED_TRACE(std::string(program.name));

        const Ended ended = run_in_child(
            program, [](const auto&, std::istream&, std::ostream&, const Messages&) -> Exit_Status {
                throw std::bad_alloc();
            });

        EXPECT_EQ(ended.status, 2);
        EXPECT_EQ(ended.errors, std::string(program.name) + ": cannot " +
                                    std::string(program.action) + ": out of memory\n");
    }
}

} // namespace
