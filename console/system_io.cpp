// Writing whole texts, opening files to read and reading errno, for every
// program alike.
#include "console/system_io.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// Wraps the system calls on descriptors so that a failure comes back as a value, with errno turned
// into an error code or left for the caller to read. The read and write loops share one retry
// rule: a signal repeats the call, a would-block error sleeps in poll first, and anything else
// ends the loop. Files are compared by device and inode, so two names for one file match.
std::error_code Descriptor::close_now() {
    errno = 0;
    // The member becomes -1 before the result is known, so even after a failed close the
    // destructor does not close a number that may by then belong to another file.
    const bool closed = close(std::exchange(descriptor_, -1)) == 0;
    return closed ? std::error_code() : last_system_error();
}

std::error_code system_error_from(int error) {
    return {error != 0 ? error : EIO, std::generic_category()};
}

std::error_code last_system_error() {
    return system_error_from(errno);
}

Input_File open_input(const std::string& name, int standard_input) {
    Input_File file;
    if (name == "-") {
        file.descriptor = standard_input;
    } else {
        // `owned` is still empty here, so reset makes no close call that could overwrite the errno
        // of a failed open before it is read below.
        file.owned.reset(open(name.c_str(), O_RDONLY | O_CLOEXEC));
        file.descriptor = file.owned.get();
    }
    struct stat status {};
    if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0) {
        file.error = last_system_error();
    } else if (S_ISDIR(status.st_mode)) {
        file.error = std::make_error_code(std::errc::is_a_directory);
    }
    return file;
}

bool wait_until_ready(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    int result = 0;
    do {
        result = poll(&ready, 1, -1);
    } while (result < 0 && errno == EINTR);
    // A hang-up or an error on the descriptor also counts as ready; the caller's next read or
    // write then meets it.
    return result > 0;
}

bool would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

long read_some(int descriptor, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(descriptor, buffer, size);
        // When the wait itself fails, the loop ends with -1 and errno is the one poll set.
        if (got >= 0 || (errno != EINTR && !(would_block(errno) &&
                                             wait_until_ready(descriptor, POLLIN)))) {
            return static_cast<long>(got);
        }
    }
}

std::optional<File_Identity> regular_file_on(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return File_Identity{status.st_dev, status.st_ino};
}

std::optional<File_Identity> regular_file_named(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return File_Identity{status.st_dev, status.st_ino};
}

bool spells_standard_input(std::string_view name) {
    return name == "-" || name == "/dev/stdin" || name == "/dev/fd/0" ||
           name == "/proc/self/fd/0";
}

bool names_the_file_on(const std::string& name, int descriptor) {
    struct stat named {};
    struct stat open_file {};
    return stat(name.c_str(), &named) == 0 && fstat(descriptor, &open_file) == 0 &&
           named.st_dev == open_file.st_dev && named.st_ino == open_file.st_ino;
}

bool names_one_of(const std::string& path, const std::vector<File_Identity>& files) {
    const std::optional<File_Identity> identity = regular_file_named(path);
    return identity && std::find(files.begin(), files.end(), *identity) != files.end();
}

Written write_all(int descriptor, std::string_view text) {
    Written written{0, {}};
    while (written.bytes < text.size()) {
        // Each round starts where the last one stopped: if 4 of 10 bytes were taken, the next call
        // offers the 6 from offset 4. An empty text makes no call at all.
        const ssize_t count =
            write(descriptor, text.data() + written.bytes, text.size() - written.bytes);
        if (count >= 0) {
            written.bytes += static_cast<std::size_t>(count);
        } else if (errno != EINTR &&
                   !(would_block(errno) && wait_until_ready(descriptor, POLLOUT))) {
            written.error = last_system_error();
            return written;
        }
    }
    return written;
}
