// Scratch folders and whole-file reads for the tests.
#include "scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

// Gives a test its own folder and whole-file access; a Current_Folder that enters a Scratch_Folder
// belongs after it, so that it leaves before the removal.
Scratch_Folder::Scratch_Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rule_writer_test.XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    path_ = std::string(buffer.data());
}

Scratch_Folder::~Scratch_Folder() {
    // An exception leaving a destructor would end the program, so a failed removal is dropped.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Current_Folder::Current_Folder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

Current_Folder::~Current_Folder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file gives an empty string, not nullopt.
    content << file.rdbuf();
    return content.str();
}

void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    // Flushing here brings out a write error that the destructor would swallow.
    if (!(file << content) || !file.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}
