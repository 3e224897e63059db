// The temporary file and its rename. Its name stands in a static buffer so
// that a signal that ends the program can remove it while it has one.
#include "console/output_file.h"

#include "console/system_io.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::array<char, 4096> temporary_name{};
volatile std::sig_atomic_t temporary_exists = 0;

constexpr std::array<int, 3> ending_signals = {SIGHUP, SIGINT, SIGTERM};

/// Holds the ending signals back while a temporary file gets or loses its
/// name and the flag says so, so that the handler never misses the file nor
/// removes a name that is not its own.
class Ending_Signals_Held {
public:
    Ending_Signals_Held() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal_number : ending_signals) {
            sigaddset(&held, signal_number);
        }
        (void)sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~Ending_Signals_Held() { (void)sigprocmask(SIG_SETMASK, &before_, nullptr); }
    Ending_Signals_Held(const Ending_Signals_Held&) = delete;
    Ending_Signals_Held& operator=(const Ending_Signals_Held&) = delete;
    Ending_Signals_Held(Ending_Signals_Held&&) = delete;
    Ending_Signals_Held& operator=(Ending_Signals_Held&&) = delete;

private:
    sigset_t before_{};
};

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

/// The output is written to a file with no name where the file system
/// allows, so that a SIGKILL leaves nothing behind; it gets a name only just
/// before the rename. Elsewhere it is a named file from the start. The name
/// does not grow with the target's, so that any legal name can be written.
class Temporary_File {
public:
    explicit Temporary_File(const fs::path& folder);
    ~Temporary_File();
    Temporary_File(const Temporary_File&) = delete;
    Temporary_File& operator=(const Temporary_File&) = delete;
    Temporary_File(Temporary_File&&) = delete;
    Temporary_File& operator=(Temporary_File&&) = delete;

    int descriptor() const { return descriptor_; }
    std::error_code error() const { return error_; }
    std::error_code close_and_rename(const fs::path& path);

private:
    bool open_unnamed(const fs::path& folder);
    void open_named(const fs::path& folder);

    int descriptor_ = -1;
    bool unnamed_ = false;
    std::error_code error_;
};

namespace {

constexpr std::string_view temporary_stem = ".output.XXXXXX";

/// Why a file cannot be made in `folder`: one that takes no new file (no
/// permission, or a folder such as /proc, whose files are there or not) is
/// told as such, not as the file's own fault.
std::error_code making_refused(const fs::path& folder) {
    const std::error_code error = last_system_error();
    std::error_code ignored;
    const bool refused = error == std::errc::permission_denied ||
                         error == std::errc::operation_not_permitted ||
                         (error == std::errc::no_such_file_or_directory &&
                          fs::is_directory(folder, ignored));
    return refused ? folder_refuses() : error;
}

/// Links the unnamed file under a fresh temporary name, for the rename.
std::error_code give_name(int descriptor) {
    const std::string own = "/proc/self/fd/" + std::to_string(descriptor);
    const std::size_t stem = std::strlen(temporary_name.data()) - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::array<unsigned char, 6> random{};
        if (getentropy(random.data(), random.size()) != 0) {
            return last_system_error();
        }
        for (std::size_t index = 0; index < random.size(); ++index) {
            temporary_name.at(stem + index) =
                "abcdefghijklmnopqrstuvwxyz0123456789"[random.at(index) % 36];
        }
        const Ending_Signals_Held held;
        if (linkat(AT_FDCWD, own.c_str(), AT_FDCWD, temporary_name.data(),
                   AT_SYMLINK_FOLLOW) == 0) {
            temporary_exists = 1;
            return {};
        }
        if (errno != EEXIST) {
            return making_refused(fs::path(temporary_name.data()).parent_path());
        }
    }
    return std::make_error_code(std::errc::file_exists);
}

} // namespace

Temporary_File::Temporary_File(const fs::path& folder) {
    const std::string pattern = (folder / temporary_stem).string();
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
    if (!open_unnamed(folder)) {
        open_named(folder);
    }
}

bool Temporary_File::open_unnamed(const fs::path& folder) {
    descriptor_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor_ >= 0) {
        unnamed_ = true;
        return true;
    }
    // A file system or kernel without unnamed files says so in one of these.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        return false;
    }
    error_ = making_refused(folder);
    return true;
}

void Temporary_File::open_named(const fs::path& folder) {
    const Ending_Signals_Held held;
    descriptor_ = mkostemp(temporary_name.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        error_ = making_refused(folder);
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
    if (fsync(descriptor_) != 0) {
        return last_system_error();
    }
    if (unnamed_) {
        if (const std::error_code naming = give_name(descriptor_)) {
            return naming;
        }
    }
    const int written = descriptor_;
    descriptor_ = -1;
    if (close(written) != 0) {
        return last_system_error();
    }
    const Ending_Signals_Held held;
    if (rename(temporary_name.data(), path.c_str()) != 0) {
        return last_system_error();
    }
    temporary_exists = 0;
    return {};
}

namespace {

/// Gives the new file the extended attributes (and so the ACLs) of the one
/// it replaces. One that cannot be set is no failure of the write: the
/// attributes a user may not set are the system's, not the output's.
void copy_extended_attributes(const fs::path& from, int to) {
    const ssize_t size = listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) {
        return;
    }
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t got = listxattr(from.c_str(), names.data(), names.size());
    for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);
         at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        const ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
        std::string value(static_cast<std::size_t>(std::max<ssize_t>(length, 0)), '\0');
        if (length >= 0 &&
            getxattr(from.c_str(), name, value.data(), value.size()) == length) {
            (void)fsetxattr(to, name, value.data(), value.size(), 0);
        }
    }
}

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
    if (const std::optional<int> descriptor = descriptor_named(path)) {
        // A copy, which shares its offset and its appending, to be closed.
        direct_.reset(fcntl(*descriptor, F_DUPFD_CLOEXEC, 0));
        error_ = direct_.is_open() ? std::error_code() : last_system_error();
        return;
    }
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
    temporary_ = std::make_unique<Temporary_File>(
        target.has_parent_path() ? target.parent_path() : fs::path("."));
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
    // Last: an access ACL is set over the mode bits, as on the old file.
    if (replaced_) {
        copy_extended_attributes(target_, temporary_->descriptor());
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

namespace {

/// The number `name` spells in decimal, if it spells one.
std::optional<int> descriptor_number(const std::string& name) {
    int number = -1;
    const char* const end = name.data() + name.size();
    const auto read = std::from_chars(name.data(), end, number);
    if (name.empty() || read.ec != std::errc() || read.ptr != end || number < 0) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::optional<int> descriptor_named(const std::string& path) {
    static const fs::path own_descriptors = "/proc/" + std::to_string(getpid()) + "/fd";
    fs::path at = path;
    // As many links as the system follows before it gives up (ELOOP); the
    // last, /proc/self/fd/N itself, is the descriptor's, not followed.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        const fs::path folder =
            fs::canonical(at.has_parent_path() ? at.parent_path() : ".", error);
        const std::optional<int> number = descriptor_number(at.filename().string());
        if (!error && folder == own_descriptors && number &&
            fcntl(*number, F_GETFD) >= 0) {
            return number;
        }
        if (!fs::is_symlink(fs::symlink_status(at, error))) {
            return std::nullopt;
        }
        const fs::path next = fs::read_symlink(at, error);
        if (error) {
            return std::nullopt;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::nullopt;
}

std::string emptied_by_the_shell(int output) {
    const int flags = fcntl(output, F_GETFL);
    const bool emptied = flags >= 0 && (static_cast<unsigned>(flags) & O_APPEND) == 0U;
    return emptied ? ", and the shell emptied it on opening it for \">\"" : "";
}

Failure standard_output_is_a_file_read(const std::string& name, std::string_view what,
                                       int output) {
    const std::string being = std::string(what) + emptied_by_the_shell(output);
    return name == "-"
               ? Failure{"cannot write standard output", std::nullopt,
                         "it is standard input, " + being}
               : Failure{"cannot write standard output", name, "it is " + being};
}

std::error_code replace_file(const std::string& path, std::string_view text) {
    File_Replacement replacement(path);
    const std::error_code error = replacement.write(text);
    return error ? error : replacement.finish();
}

Replacement_Lock::Replacement_Lock(const std::optional<std::string>& path) {
    if (!path || is_standard_output(*path) || descriptor_named(*path)) {
        return;
    }
    // Until the name names the file locked: one replaced while this waited
    // is opened and waited for in turn.
    for (;;) {
        file_.reset(open(path->c_str(), O_RDONLY | O_CLOEXEC));
        identity_ = file_.is_open() ? regular_file_on(file_.get()) : std::nullopt;
        if (!identity_) {
            file_.reset();
            return;
        }
        int locked = 0;
        while ((locked = flock(file_.get(), LOCK_EX)) != 0 && errno == EINTR) {
        }
        // A file system without locks is written as it would be without them.
        if (locked != 0 || regular_file_named(*path) == identity_) {
            return;
        }
    }
}

bool replaces_one_of(const std::optional<std::string>& path,
                     const std::vector<File_Identity>& read, std::string_view done,
                     const Messages& messages) {
    if (!path || is_standard_output(*path) || !names_one_of(*path, read)) {
        return false;
    }
    const std::optional<int> descriptor = descriptor_named(*path);
    messages.tell({"cannot write", *path,
                   "it is a rule file being " + std::string(done) +
                       (descriptor ? emptied_by_the_shell(*descriptor) : "")});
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
