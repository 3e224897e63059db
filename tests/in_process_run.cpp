// A program's work run over a temporary standard input and string streams.
#include "in_process_run.h"

#include "scratch_folder.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

struct File_Closer {
    // The unique_ptr calls this only for a non-null pointer, so a failed tmpfile() never reaches
    // fclose. Closing also deletes the temporary file.
    void operator()(std::FILE* file) const { (void)std::fclose(file); }
};

} // namespace

In_Process_Run run_in_process(const Program& program,
                              const std::filesystem::path& folder,
                              const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& files,
                              const std::string& input) {
    // Comes before the writes: write_file gets the bare names from `files`, which resolve against
    // the current folder.
    const Current_Folder in_folder(folder);
    for (const auto& [name, content] : files) {
        write_file(name, content);
    }
    const std::unique_ptr<std::FILE, File_Closer> standard_input(std::tmpfile());
    // The flush matters because the program reads through the descriptor, which does not see text
    // still in the FILE's buffer.
    if (!standard_input || std::fputs(input.c_str(), standard_input.get()) < 0 ||
        std::fflush(standard_input.get()) != 0) {
        throw std::runtime_error("cannot make a standard input");
    }
    // Writing left the descriptor's offset at the end of the input, where a read from it would
    // find nothing.
    std::rewind(standard_input.get());
    const int input_descriptor = fileno(standard_input.get());
    // The temporary file has no name to open, so the stream reaches it through its descriptor,
    // which must still be open here.
    std::ifstream in("/dev/fd/" + std::to_string(input_descriptor));
    std::ostringstream out;
    std::ostringstream err;
    const Messages messages(program.describe().name, err);
    const Exit_Status status =
        program.work(arguments, Console{in, input_descriptor, out, -1, messages});
    return {exit_code(status), out.str(), err.str()};
}
