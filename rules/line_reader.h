// Hands out the lines of a file one at a time, in large reads; a read cut
// short by a signal is made again, and one that would block waits.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The first line of a file without the UTF-8 byte-order mark that editors
/// on Windows put before it, if it has one.
inline std::string_view without_byte_order_mark(std::string_view line) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return line.substr(0, mark.size()) == mark ? line.substr(mark.size()) : line;
}

/// Bytes of a line that are handed on; the rest of a longer line is skipped,
/// so that memory does not grow with a line (/dev/zero has no line end).
/// A rule line is far shorter, so a cut line is malformed all the same.
constexpr std::size_t longest_kept_line = std::size_t{1} << 20U;

class Line_Reader {
public:
    explicit Line_Reader(int descriptor)
        : descriptor_(descriptor), buffer_(block_size) {}

    /// The next line without its line end, cut to longest_kept_line bytes;
    /// false at the end of the file or when reading fails (then error() is
    /// the system's error number). The view lives until the next call to
    /// next() or the reader's end.
    bool next(std::string_view& line);
    int error() const { return error_; }

    /// Calls `before` before each read: a reader that answers line by line
    /// puts its answers out there, before it may wait for more input.
    void before_each_read(std::function<void()> before) {
        before_read_ = std::move(before);
    }

private:
    // A line within one block is handed on whole: blocks are never longer
    // than a kept line.
    static constexpr std::size_t block_size = std::size_t{1} << 16U;
    static_assert(block_size <= longest_kept_line);

    bool fill();
    void keep(const char* start, std::size_t length);

    int descriptor_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string long_line_; ///< a line that spans two reads
    int error_ = 0;
    std::function<void()> before_read_;
};
