// Writing whole texts and reading errno, for every program alike.
#include "console/system_io.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

std::error_code system_error_from(int error) {
    return {error != 0 ? error : EIO, std::generic_category()};
}

std::error_code last_system_error() {
    return system_error_from(errno);
}

bool wait_until_ready(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    int result = 0;
    do {
        result = poll(&ready, 1, -1);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

bool would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

Written write_all(int descriptor, std::string_view text) {
    Written written{0, {}};
    while (written.bytes < text.size()) {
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
