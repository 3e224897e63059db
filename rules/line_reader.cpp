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

void Line_Reader::keep(const char* start, std::size_t length) {
    const std::size_t room = longest_kept_line - long_line_.size();
    cut_ = cut_ || length > room;
    long_line_.append(start, std::min(length, room));
}

std::string too_long_text() {
    return "line longer than " + std::to_string(longest_kept_line) + " bytes";
}

Line_Read Line_Reader::next(std::string_view& line) {
    long_line_.clear();
    cut_ = false;
    bool spans_reads = false;
    while (begin_ < end_ || fill()) {
        const char* start = buffer_.data() + begin_;
        const std::size_t left = end_ - begin_;
        const auto* line_end = static_cast<const char*>(std::memchr(start, '\n', left));
        if (line_end == nullptr) {
            keep(start, left);
            spans_reads = true;
            begin_ = end_;
            continue;
        }
        const auto length = static_cast<std::size_t>(line_end - start);
        begin_ += length + 1;
        if (!spans_reads) {
            line = std::string_view(start, length);
            return Line_Read::line;
        }
        keep(start, length);
        line = long_line_;
        return cut_ ? Line_Read::too_long : Line_Read::line;
    }
    // The last line may lack its line end.
    line = long_line_;
    if (!spans_reads || error_ != 0) {
        return Line_Read::end;
    }
    return cut_ ? Line_Read::too_long : Line_Read::line;
}
