// The setting every program runs in.
#include "console/program.h"

#include "console/standard_streams.h"

#include <csignal>
#include <iostream>
#include <new>
#include <unistd.h>

int run_program(const Program& program, int argc, char** argv, const Program_Work& work) {
    reserve_standard_descriptors();
    // A file-size limit makes the write fail and be told, and a file cut
    // short be taken back, instead of ending the program half way.
    (void)std::signal(SIGXFSZ, SIG_IGN);
    if (program.outlives_its_reader) {
        (void)std::signal(SIGPIPE, SIG_IGN);
    }
    std::ios::sync_with_stdio(false);
    // Buffers of its own, so that a failed read or write is told with the
    // system's reason, and what was printed goes out just before a wait.
    Output_Buffer output(STDOUT_FILENO);
    std::ostream out(&output);
    Input_Buffer input(STDIN_FILENO, &out);
    std::istream in(&input);
    const Messages messages(program.name, std::cerr, &out);
    try {
        return exit_code(work({argv + 1, argv + argc}, in, out, messages));
    } catch (const std::bad_alloc&) {
        messages.tell({"cannot " + std::string(program.action), std::nullopt, "out of memory"});
        return exit_code(Exit_Status::failed);
    }
}
