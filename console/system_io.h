// The system calls every program makes on descriptors, with the system's own
// reason when they fail: one write loop and one reading of errno for all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

/// A file descriptor that is closed at the end of its scope; -1 for none.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Inline, with reset: a pass of rule_writer moves and closes several.
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.descriptor_) {
        other.descriptor_ = -1;
    }
    Descriptor& operator=(Descriptor&& other) noexcept {
        const int taken = other.descriptor_;
        other.descriptor_ = -1;
        reset(taken);
        return *this;
    }

    int get() const { return descriptor_; }
    bool is_open() const { return descriptor_ >= 0; }
    /// Closes the one held, if any, and holds `descriptor`.
    void reset(int descriptor = -1) {
        if (descriptor_ >= 0) {
            (void)close(descriptor_);
        }
        descriptor_ = descriptor;
    }
    /// Closes it, with the system's reason if closing failed; a write that
    /// the system only finishes at the close can fail there.
    std::error_code close_now();

private:
    int descriptor_;
};

/// A file named on the command line, open for reading: "-" is standard
/// input, which stays open; another is closed at the end.
struct Input_File {
    Descriptor owned;
    int descriptor = -1;
    /// Why it cannot be read, where that shows before the first read: a
    /// folder opens, and fails only there.
    std::error_code error;
};

/// Opens the file `name` names for reading; "-" is `standard_input`.
Input_File open_input(const std::string& name, int standard_input);

/// `error` as an error code; EIO where the system gave no reason.
std::error_code system_error_from(int error);

/// errno as an error code; EIO where it holds no reason.
std::error_code last_system_error();

/// A descriptor set non-blocking by whoever handed it over has nothing ready
/// yet: waits until `events` (POLLIN, POLLOUT) can happen; false on failure.
bool wait_until_ready(int descriptor, short events);

/// Whether a read or write failed only because it would have had to wait.
bool would_block(int error);

/// Reads what is there, up to `size` bytes: 0 at the end of the input, -1 on
/// failure (errno says why). A read cut short by a signal is made again, and
/// one that would block waits for input.
long read_some(int descriptor, char* buffer, std::size_t size);

/// A file as the system knows it, whatever name it goes by.
struct File_Identity {
    unsigned long long device;
    unsigned long long inode;

    bool operator==(const File_Identity& other) const {
        return device == other.device && inode == other.inode;
    }
};

/// The identity of the file open on `descriptor`, if it is a regular file.
std::optional<File_Identity> regular_file_on(int descriptor);

/// The identity of the file `path` names, links followed, if it is a
/// regular file.
std::optional<File_Identity> regular_file_named(const std::string& path);

/// Whether `name` is standard input as written: "-", or one of the names
/// the system gives it (/dev/stdin, /dev/fd/0, /proc/self/fd/0).
bool spells_standard_input(std::string_view name);

/// Whether `name` names the very file open on `descriptor`, of any kind (a
/// pipe too), links followed.
bool names_the_file_on(const std::string& name, int descriptor);

/// Whether `path` names one of `files`.
bool names_one_of(const std::string& path, const std::vector<File_Identity>& files);

struct Written {
    std::size_t bytes;     ///< how much of the text reached the descriptor
    std::error_code error; ///< why the rest did not
};

/// Writes all of `text`, going on after a write cut short by a signal and
/// waiting on a descriptor that would block.
Written write_all(int descriptor, std::string_view text);
