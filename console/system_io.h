// The system calls every program makes on descriptors, with the system's own
// reason when they fail: one write loop and one reading of errno for all.
#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

/// `error` as an error code; EIO where the system gave no reason.
std::error_code system_error_from(int error);

/// errno as an error code; EIO where it holds no reason.
std::error_code last_system_error();

/// A descriptor set non-blocking by whoever handed it over has nothing ready
/// yet: waits until `events` (POLLIN, POLLOUT) can happen; false on failure.
bool wait_until_ready(int descriptor, short events);

/// Whether a read or write failed only because it would have had to wait.
bool would_block(int error);

struct Written {
    std::size_t bytes;     ///< how much of the text reached the descriptor
    std::error_code error; ///< why the rest did not
};

/// Writes all of `text`, going on after a write cut short by a signal and
/// waiting on a descriptor that would block.
Written write_all(int descriptor, std::string_view text);
