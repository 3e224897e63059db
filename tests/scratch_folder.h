// A fresh folder for one test's files, removed with its contents afterwards.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class Scratch_Folder {
public:
    Scratch_Folder();
    ~Scratch_Folder();
    Scratch_Folder(const Scratch_Folder&) = delete;
    Scratch_Folder& operator=(const Scratch_Folder&) = delete;
    Scratch_Folder(Scratch_Folder&&) = delete;
    Scratch_Folder& operator=(Scratch_Folder&&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Makes a folder the current one for as long as it lives.
class Current_Folder {
public:
    explicit Current_Folder(const std::filesystem::path& folder);
    ~Current_Folder();
    Current_Folder(const Current_Folder&) = delete;
    Current_Folder& operator=(const Current_Folder&) = delete;
    Current_Folder(Current_Folder&&) = delete;
    Current_Folder& operator=(Current_Folder&&) = delete;

private:
    std::filesystem::path previous_;
};

/// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

/// Throws std::runtime_error when the file cannot be written whole.
void write_file(const std::filesystem::path& path, const std::string& content);
