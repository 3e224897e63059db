// Reading and writing the standard descriptors with the system's own reasons
// for failure.
#include "console/standard_streams.h"

#include "console/system_io.h"

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <unistd.h>

namespace {

constexpr std::size_t block_size = std::size_t{1} << 16U;

} // namespace

// Must run before anything else is opened: a file given descriptor 1 or 2 would receive the
// program's output or messages. Going upwards keeps each lower number taken. The access modes are
// the reverse of normal use, so reading a missing input or writing a missing output fails instead
// of seeming to work.
void reserve_standard_descriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free descriptor, which is this one.
            (void)open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
        }
    }
}

Output_Buffer::Output_Buffer(int descriptor)
    : descriptor_(descriptor), buffer_(block_size) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Once a write has failed nothing more is written, and the first error stays. The buffer is
// emptied even then, so text held after a failure is dropped.
bool Output_Buffer::write_out() {
    if (!error_) {
        error_ = write_all(descriptor_,
                           {pbase(), static_cast<std::size_t>(pptr() - pbase())})
                     .error;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !error_;
}

Output_Buffer::int_type Output_Buffer::overflow(int_type c) {
    if (!write_out()) {
        return traits_type::eof();
    }
    // Called with eof there is no character to store, only the buffer to write out.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // Returning eof would mean failure, so an eof argument is turned into another value.
    return traits_type::not_eof(c);
}

int Output_Buffer::sync() {
    return write_out() ? 0 : -1;
}

Input_Buffer::Input_Buffer(int descriptor, std::ostream* flush_first)
    : descriptor_(descriptor), flush_first_(flush_first), buffer_(block_size) {}

Input_Buffer::int_type Input_Buffer::underflow() {
    if (flush_first_ != nullptr) {
        flush_first_->flush();
    }
    const long got = read_some(descriptor_, buffer_.data(), buffer_.size());
    if (got < 0) {
        // Returning eof here would make a failed read look like the end of input.
        throw std::system_error(last_system_error());
    }
    if (got == 0) {
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    // to_int_type() keeps a 0xFF byte distinct from eof.
    return traits_type::to_int_type(buffer_.front());
}

std::error_code finish_output(std::ostream& out) {
    out.flush();
    // The stream's state is sticky, so a write that failed earlier is reported here too.
    if (out.good()) {
        return {};
    }
    // Only an Output_Buffer knows the system's reason.
    const auto* buffer = dynamic_cast<const Output_Buffer*>(out.rdbuf());
    return buffer != nullptr && buffer->error()
               ? buffer->error()
               : std::make_error_code(std::errc::io_error);
}
