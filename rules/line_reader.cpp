// Line splitting over read(2), so a line costs a memchr and no copy unless it
// spans two reads.
#include "rules/line_reader.h"

#include "console/system_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

bool Line_Reader::fill() {
    begin_ = 0;
    end_ = 0;
    if (error_ != 0) {
        return false;
    }
    if (before_read_) {
        before_read_();
    }
    errno = 0;
    const long got = read_some(descriptor_, buffer_.data(), buffer_.size());
    if (got < 0) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    end_ = static_cast<std::size_t>(got);
    return got > 0;
}

bool Line_Reader::keep(const char* start, std::size_t length) {
    const std::size_t room = longest_kept_line - long_line_.size();
    long_line_.append(start, std::min(length, room));
    return length <= room;
}

std::string too_long_text() {
    return "line longer than " + std::to_string(longest_kept_line) + " bytes";
}

Line_Read Line_Reader::handed_on(Line_Read read, std::string_view& line) {
    if (first_line_) {
        line = without_byte_order_mark(line);
    }
    first_line_ = false;
    stopped_ = read == Line_Read::too_long;
    return read;
}

Line_Read Line_Reader::next(std::string_view& line) {
    long_line_.clear();
    bool spans_reads = false;
    while (!stopped_ && (begin_ < end_ || fill())) {
        const char* start = buffer_.data() + begin_;
        const std::size_t left = end_ - begin_;
        const auto* line_end = static_cast<const char*>(std::memchr(start, '\n', left));
        const std::size_t length =
            line_end == nullptr ? left : static_cast<std::size_t>(line_end - start);
        begin_ += line_end == nullptr ? left : length + 1;
        if (line_end != nullptr && !spans_reads) {
            line = std::string_view(start, length);
            return handed_on(Line_Read::line, line);
        }
        spans_reads = true;
        // Past the longest kept, the line is told at once: its end may never
        // come.
        if (!keep(start, length)) {
            line = long_line_;
            return handed_on(Line_Read::too_long, line);
        }
        if (line_end != nullptr) {
            line = long_line_;
            return handed_on(Line_Read::line, line);
        }
    }
    // The last line may lack its line end; a file holding only the mark
    // holds no line.
    line = long_line_;
    if (!spans_reads || error_ != 0) {
        return Line_Read::end;
    }
    handed_on(Line_Read::line, line);
    return line.empty() ? Line_Read::end : Line_Read::line;
}
