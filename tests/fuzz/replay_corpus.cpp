// Runs the fuzz target over saved inputs, so that an ordinary build checks
// the corpus on every test run without the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_of(const fs::path& argument) {
    if (!fs::is_directory(argument)) {
        return {argument};
    }
    std::vector<fs::path> inputs(fs::directory_iterator(argument), {});
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t ran = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& path : inputs_of(argv[i])) {
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                (void)std::fprintf(stderr, "cannot read '%s'\n", path.c_str());
                return 1;
            }
            const std::vector<char> bytes(std::istreambuf_iterator<char>(file), {});
            (void)std::printf("%s\n", path.filename().c_str());
            // A target refuses an input it cannot run, such as one that names
            // files outside its folder, or no input at all.
            if (LLVMFuzzerTestOneInput(
                    reinterpret_cast<const std::uint8_t*>(bytes.data()),
                    bytes.size()) != 0) {
                (void)std::fprintf(stderr,
                                   "refused by the target: it runs no such input\n");
                return 1;
            }
            ++ran;
        }
    }
    (void)std::printf("ran %zu inputs\n", ran);
    return ran > 0 ? 0 : 1;
}
