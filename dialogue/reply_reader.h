// Reads the user's replies from standard input: words, numbers and single
// characters, with the rules of the standard formatted extraction, while
// telling a reply that was refused apart from input that has ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <system_error>

enum class Reply_Status {
    read,
    rejected, ///< something was there, but not a number in range
    ended,    ///< input ended before any character of a reply
};

/// The characters that separate replies: those of the C locale's isspace.
bool is_white_space(int c);

template <typename Number> struct Number_Reply {
    Reply_Status status;
    Number value;
};

/// Reads through the stream buffer directly, so a read never flushes output
/// behind the caller's back. Once input has ended it stays ended, even at a
/// terminal where another read could wait for more. A buffer that fails
/// throws std::system_error; that ends input too, and error() keeps why.
class Reply_Reader {
public:
    explicit Reply_Reader(std::streambuf* input) : input_(input) {}

    /// Skips white space, then takes characters up to the next white space
    /// (left unread) or the end of input, keeping the first `longest_kept`;
    /// nothing when input has ended.
    std::optional<std::string> read_word(std::size_t longest_kept);

    /// An unsigned 16-bit decimal number with an optional sign; a minus sign
    /// negates it modulo 65536.
    Number_Reply<std::uint16_t> read_menu_code();

    /// A signed 32-bit decimal number with an optional sign.
    Number_Reply<std::int32_t> read_rule_number();

    /// Discards one character, whatever it is, then takes the next unchanged.
    std::optional<char> read_answer_letter();

    /// Drops what is left of the current line, but not its line end.
    void discard_rest_of_line();

    /// Why input ended, when it ended because a read failed.
    std::error_code error() const { return error_; }

private:
    struct Magnitude {
        Reply_Status status;
        bool negative;
        std::uint64_t value;
    };

    int peek();
    int take();
    /// Moves past the character the last peek() saw, which was not the end.
    void pass() { input_->sbumpc(); }
    Magnitude read_magnitude(std::uint64_t limit, std::uint64_t negative_limit);

    std::streambuf* input_;
    bool ended_ = false;
    std::error_code error_;
};
