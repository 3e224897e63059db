// Hands out the lines of a file one at a time, in large reads.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class Line_Reader {
public:
    explicit Line_Reader(std::FILE* file) : file_(file), buffer_(1U << 16U) {}

    /// The next line without its line end; false at the end of the file or
    /// when reading fails (then error() is the system's error number).
    bool next(std::string_view& line);
    int error() const { return error_; }

private:
    bool fill();

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string long_line_; ///< a line that spans two reads
    int error_ = 0;
};
