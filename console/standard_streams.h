// Standard input and output over their file descriptors, for programs that
// must tell a failed read or write from the end of input, and say why.
#pragma once

#include <iosfwd>
#include <streambuf>
#include <system_error>
#include <vector>

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
/// no file the program opens later takes its place. Standard input gets it
/// for writing only and the others for reading only, so that using them
/// still fails as a closed descriptor does.
void reserve_standard_descriptors();

/// Writes to a file descriptor in large blocks and keeps the first failure;
/// after one, everything written is dropped.
class Output_Buffer : public std::streambuf {
public:
    explicit Output_Buffer(int descriptor);

    std::error_code error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool write_out();

    int descriptor_;
    std::vector<char> buffer_;
    std::error_code error_;
};

/// Reads from a file descriptor in large blocks. Before each read it flushes
/// `flush_first`, so that whatever asked for the input is seen before the
/// program waits for it. A read cut short by a signal is made again, and one
/// that would block waits for input; any other failure is thrown as
/// std::system_error.
class Input_Buffer : public std::streambuf {
public:
    explicit Input_Buffer(int descriptor, std::ostream* flush_first = nullptr);

protected:
    int_type underflow() override;

private:
    int descriptor_;
    std::ostream* flush_first_;
    std::vector<char> buffer_;
};

/// Flushes `out` and returns why it could not be written, if it could not;
/// every program checks its standard output so before it exits.
std::error_code finish_output(std::ostream& out);
