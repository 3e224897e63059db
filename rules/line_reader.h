// Hands out the lines of a file one at a time, in large reads; a read cut
// short by a signal is made again, and one that would block waits.
#pragma once

#include <cstddef>
#include <cstdint>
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

/// Bytes of a line that are handed on. The reading stops at a longer line,
/// as soon as it passes them: memory does not grow with a line, and a line
/// that never ends (/dev/zero, `tail -f` of a file without line ends) is
/// told rather than waited for.
constexpr std::size_t longest_kept_line = std::size_t{1} << 20U;

/// What Line_Reader::next() found. Not a bool, so that every reader says
/// what a line too long to keep is to it: a cut line may still read as
/// another, shorter one.
enum class Line_Read : std::uint8_t {
    /// The end of the file, or a read that failed.
    end,
    line,
    /// A line longer than longest_kept_line bytes: its first bytes are
    /// handed on, and the reading ends there, the rest of the file unread.
    too_long,
};

/// "line longer than 1048576 bytes", as every reader tells a line too long.
std::string too_long_text();

class Line_Reader {
public:
    explicit Line_Reader(int descriptor)
        : descriptor_(descriptor), buffer_(block_size) {}

    /// The next line without its line end, in `line`, which lives until the
    /// next call to next() or the reader's end; the first without the UTF-8
    /// byte-order mark that editors on Windows put before it, so that a file
    /// holding only the mark holds no line. At the end, error() is the
    /// system's error number where a read failed, else 0.
    Line_Read next(std::string_view& line);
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
    /// Keeps the bytes of a line that spans reads; false where the line
    /// grows past longest_kept_line, keeping as much.
    bool keep(const char* start, std::size_t length);
    Line_Read handed_on(Line_Read read, std::string_view& line);

    int descriptor_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string long_line_; ///< a line that spans two reads
    bool first_line_ = true;
    bool stopped_ = false; ///< at a line too long
    int error_ = 0;
    std::function<void()> before_read_;
};
