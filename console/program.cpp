// The setting every program runs in.
#include "console/program.h"

#include "console/standard_streams.h"
#include "console/system_io.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <iostream>
#include <new>
#include <unistd.h>

namespace {

Exit_Status run_in_buffers(const Program& program, int argc, char** argv) {
    // Buffers of its own, so that a failed read or write is told with the
    // system's reason, and what was printed goes out just before a wait.
    Output_Buffer output(STDOUT_FILENO);
    std::ostream out(&output);
    Input_Buffer input(STDIN_FILENO, &out);
    std::istream in(&input);
    const Messages messages(program.describe().name, std::cerr, &out);
    return program.work({argv + 1, argv + argc},
                        {in, STDIN_FILENO, out, STDOUT_FILENO, messages});
}

/// Told without taking memory, since there is none to take: the description
/// was made before the work began.
void tell_out_of_memory(const Program_Description& program) {
    constexpr std::string_view cannot = ": cannot ";
    constexpr std::string_view reason = ": out of memory\n";
    std::array<char, 256> line{};
    auto* at = line.begin();
    for (const std::string_view piece : {std::string_view(program.name), cannot,
                                         std::string_view(program.action), reason}) {
        const auto room = static_cast<std::size_t>(line.end() - at);
        at = std::copy_n(piece.begin(), std::min(piece.size(), room), at);
    }
    (void)write_all(STDERR_FILENO,
                    {line.data(), static_cast<std::size_t>(at - line.begin())});
}

} // namespace

std::optional<Exit_Status> settled_by_command_line(const Arguments_Read& read,
                                                   const Console& console,
                                                   Exit_Status unwritten) {
    if (read.only_prints()) {
        return finish(console.out << read.printed, console.messages, Exit_Status::sound,
                      unwritten);
    }
    if (read.error) {
        console.messages.tell_usage(*read.error, read.usage);
        return Exit_Status::failed;
    }
    return std::nullopt;
}

int run_program(const Program& program, int argc, char** argv) {
    reserve_standard_descriptors();
    const Program_Description* description = nullptr;
    try {
        description = &program.describe();
        // A file-size limit makes the write fail and be told, and a file cut
        // short be taken back, instead of ending the program half way.
        (void)std::signal(SIGXFSZ, SIG_IGN);
        if (description->reader_gone == Reader_Gone::is_a_failed_write) {
            (void)std::signal(SIGPIPE, SIG_IGN);
        }
        std::ios::sync_with_stdio(false);
        return exit_code(run_in_buffers(program, argc, argv));
    } catch (const std::bad_alloc&) {
        if (description != nullptr) {
            tell_out_of_memory(*description);
        }
        return exit_code(Exit_Status::failed);
    }
}
