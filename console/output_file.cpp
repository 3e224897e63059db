// The temporary file and its rename. Its name stands in a static buffer so
// that a signal that ends the program can remove it: a killed export leaves
// nothing behind, short of SIGKILL.
#include "console/output_file.h"

#include "console/system_io.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::array<char, 4096> temporary_name{};
volatile std::sig_atomic_t temporary_exists = 0;

constexpr std::array<int, 3> ending_signals = {SIGHUP, SIGINT, SIGTERM};

extern "C" void remove_temporary_and_end(int signal_number) {
    if (temporary_exists != 0) {
        (void)unlink(temporary_name.data());
    }
    (void)std::signal(signal_number, SIG_DFL);
    (void)std::raise(signal_number);
}

/// The permissions a new file gets, or those of the file it replaces; never
/// set-user-ID, set-group-ID or sticky, which no engine needs.
mode_t mode_for(const struct stat* replaced) {
    if (replaced != nullptr) {
        return replaced->st_mode & 0777U;
    }
    const mode_t mask = umask(0);
    (void)umask(mask);
    return 0666U & ~mask;
}

/// Why a temporary file cannot be made beside the target, in words that
/// point at the folder rather than at the file.
class Folder_Category : public std::error_category {
public:
    const char* name() const noexcept override { return "output folder"; }
    std::string message(int /*condition*/) const override {
        return "the folder does not allow a new file there";
    }
};

std::error_code folder_refuses() {
    static const Folder_Category category;
    return {1, category};
}

} // namespace

/// Removes the temporary file at the end of the scope unless it was renamed.
class Temporary_File {
public:
    explicit Temporary_File(const std::filesystem::path& beside);
    ~Temporary_File();
    Temporary_File(const Temporary_File&) = delete;
    Temporary_File& operator=(const Temporary_File&) = delete;
    Temporary_File(Temporary_File&&) = delete;
    Temporary_File& operator=(Temporary_File&&) = delete;

    int descriptor() const { return descriptor_; }
    std::error_code error() const { return error_; }
    std::error_code close_and_rename(const std::filesystem::path& path);

private:
    int descriptor_ = -1;
    std::error_code error_;
};

Temporary_File::Temporary_File(const fs::path& beside) {
    const std::string pattern =
        (beside.parent_path() / ("." + beside.filename().string() + ".XXXXXX"))
            .string();
    if (pattern.size() >= temporary_name.size()) {
        error_ = std::make_error_code(std::errc::filename_too_long);
        return;
    }
    std::copy(pattern.begin(), pattern.end(), temporary_name.begin());
    temporary_name.at(pattern.size()) = '\0';
    for (const int signal_number : ending_signals) {
        // A signal ignored by whoever started the program stays ignored.
        if (std::signal(signal_number, remove_temporary_and_end) == SIG_IGN) {
            (void)std::signal(signal_number, SIG_IGN);
        }
    }
    descriptor_ = mkostemp(temporary_name.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        error_ =
            errno == EACCES || errno == EPERM ? folder_refuses() : last_system_error();
        return;
    }
    temporary_exists = 1;
}

Temporary_File::~Temporary_File() {
    if (descriptor_ >= 0) {
        (void)close(descriptor_);
    }
    if (temporary_exists != 0) {
        (void)unlink(temporary_name.data());
        temporary_exists = 0;
    }
    for (const int signal_number : ending_signals) {
        if (std::signal(signal_number, SIG_DFL) == SIG_IGN) {
            (void)std::signal(signal_number, SIG_IGN);
        }
    }
}

std::error_code Temporary_File::close_and_rename(const fs::path& path) {
    // fsync first: after a crash, the name holds the old file or the new one
    // whole, never an empty one.
    const bool synced = fsync(descriptor_) == 0;
    const int written = descriptor_;
    descriptor_ = -1;
    if (!synced || close(written) != 0 ||
        rename(temporary_name.data(), path.c_str()) != 0) {
        return last_system_error();
    }
    temporary_exists = 0;
    return {};
}

namespace {

/// Where a chain of symbolic links ends, followed even to a file that is not
/// there yet, as writing through the link would create it.
fs::path end_of_links(const fs::path& path) {
    fs::path at = path;
    // As many as the system follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) {
            return at;
        }
        const fs::path next = fs::read_symlink(at, error);
        if (error) {
            return at;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

} // namespace

File_Replacement::File_Replacement(const std::string& path) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            error_ = last_system_error();
            return;
        }
        start_temporary(end_of_links(path));
        return;
    }
    if (S_ISDIR(existing.st_mode)) {
        error_ = std::make_error_code(std::errc::is_a_directory);
        return;
    }
    if (!S_ISREG(existing.st_mode)) {
        // A device or a pipe is written directly.
        direct_.reset(open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        error_ = direct_.is_open() ? std::error_code() : last_system_error();
        return;
    }
    // The rename needs only the folder's permission; a file the user may not
    // write is refused as writing it in place would be.
    if (access(path.c_str(), W_OK) != 0) {
        error_ = last_system_error();
        return;
    }
    const fs::path target = fs::canonical(path, error_);
    if (!error_) {
        replaced_ = existing;
        start_temporary(target);
    }
}

File_Replacement::~File_Replacement() = default;

void File_Replacement::start_temporary(const fs::path& target) {
    target_ = target;
    temporary_ = std::make_unique<Temporary_File>(target);
    error_ = temporary_->error();
}

std::error_code File_Replacement::write(std::string_view text) {
    if (!error_) {
        error_ = write_all(temporary_ ? temporary_->descriptor() : direct_.get(), text)
                     .error;
    }
    return error_;
}

std::error_code File_Replacement::finish() {
    if (error_) {
        return error_;
    }
    if (!temporary_) {
        return error_ = direct_.close_now();
    }
    // The owner first: changing it may clear the set-ID bits chmod sets. Only
    // a privileged process may give a file away, so a refusal is no failure.
    if (replaced_) {
        (void)fchown(temporary_->descriptor(), replaced_->st_uid, replaced_->st_gid);
    }
    if (fchmod(temporary_->descriptor(), mode_for(replaced_ ? &*replaced_ : nullptr)) !=
        0) {
        return error_ = last_system_error();
    }
    return error_ = temporary_->close_and_rename(target_);
}

bool is_standard_output(const std::string& path) {
    if (path == "-") {
        return true;
    }
    struct stat target {};
    struct stat standard_output {};
    return stat(path.c_str(), &target) == 0 &&
           fstat(STDOUT_FILENO, &standard_output) == 0 &&
           target.st_dev == standard_output.st_dev &&
           target.st_ino == standard_output.st_ino;
}

std::error_code replace_file(const std::string& path, std::string_view text) {
    File_Replacement replacement(path);
    const std::error_code error = replacement.write(text);
    return error ? error : replacement.finish();
}

bool replaces_one_of(const std::optional<std::string>& path,
                     const std::vector<File_Identity>& read, std::string_view done,
                     const Messages& messages) {
    if (!path || is_standard_output(*path) || !names_one_of(*path, read)) {
        return false;
    }
    messages.tell(
        {"cannot write", *path, "it is a rule file being " + std::string(done)});
    return true;
}

Exit_Status write_output(const std::optional<std::string>& path, std::string_view text,
                         std::ostream& out, const Messages& messages) {
    if (!path || is_standard_output(*path)) {
        return print(text, out, messages);
    }
    if (const std::error_code error = replace_file(*path, text)) {
        messages.tell({"cannot write", *path, error.message()});
        return Exit_Status::failed;
    }
    return Exit_Status::sound;
}
