// Reply parsing over a stream buffer.
#include "dialogue/reply_reader.h"

#include <limits>

namespace {

// Turns the characters of a stream buffer into replies. Readers look at a character with peek and
// consume it with pass, so the one that ends a word or number stays unread for the next call. The
// answer reader relies on this, since the character it drops first is normally the line end left
// by the reply before. End of input is latched in one flag, and a failed read sets the same flag
// and keeps its code.
constexpr int end_of_input = std::char_traits<char>::eof();

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool is_white_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int Reply_Reader::peek() {
    if (ended_ || input_ == nullptr) {
        ended_ = true;
        return end_of_input;
    }
    int c = end_of_input;
    try {
        // sgetc gives a byte above 127 as a positive int, so no character can be mistaken for the
        // end marker. If it throws, c keeps the end marker and the line after the handler latches
        // the end.
        c = input_->sgetc();
    } catch (const std::system_error& failure) {
        error_ = failure.code();
    }
    ended_ = c == end_of_input;
    return c;
}

int Reply_Reader::take() {
    const int c = peek();
    if (c != end_of_input) {
        pass();
    }
    return c;
}

// A word longer than anyone needs is still read through, but not kept, so
// that input without white space cannot fill the memory.
std::optional<std::string> Reply_Reader::read_word(std::size_t longest_kept) {
    int c = peek();
    for (; is_white_space(c); c = peek()) {
        pass();
    }
    if (c == end_of_input) {
        return std::nullopt;
    }
    std::string word;
    for (; c != end_of_input && !is_white_space(c); c = peek()) {
        pass();
        if (word.size() < longest_kept) {
            word.push_back(static_cast<char>(c));
        }
    }
    return word;
}

// Like the standard extraction, every digit is taken even past the limit,
// and a reply with a sign but no digit is refused.
Reply_Reader::Magnitude Reply_Reader::read_magnitude(std::uint64_t limit,
                                                     std::uint64_t negative_limit) {
    int c = peek();
    for (; is_white_space(c); c = peek()) {
        pass();
    }
    if (c == end_of_input) {
        return {Reply_Status::ended, false, 0};
    }
    const bool negative = c == '-';
    if (negative || c == '+') {
        pass();
        c = peek();
    }
    const std::uint64_t most = negative ? negative_limit : limit;
    bool any_digit = false;
    bool too_large = false;
    std::uint64_t value = 0;
    for (; is_digit(c); c = peek()) {
        pass();
        any_digit = true;
        // The value before this step is at most the limit, which no caller sets above 2147483648,
        // so the 64-bit product cannot wrap. With a limit of 65535, "65536" goes from 6553 to
        // 65536 and sets too_large; from then on the value is reset to 0, so further digits cannot
        // wrap it either.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        too_large = too_large || value > most;
        value = too_large ? 0 : value;
    }
    const bool refused = !any_digit || too_large;
    return {refused ? Reply_Status::rejected : Reply_Status::read, negative, value};
}

Number_Reply<std::uint16_t> Reply_Reader::read_menu_code() {
    constexpr std::uint64_t most = std::numeric_limits<std::uint16_t>::max();
    const Magnitude magnitude = read_magnitude(most, most);
    // "-1" gives 65536 - 1 = 65535, and "-65535" gives 1. The mask matters for "-0", where 65536
    // would not fit and becomes 0.
    const std::uint64_t value =
        magnitude.negative ? (most + 1 - magnitude.value) & most : magnitude.value;
    return {magnitude.status, static_cast<std::uint16_t>(value)};
}

Number_Reply<std::int32_t> Reply_Reader::read_rule_number() {
    constexpr std::uint64_t most = std::numeric_limits<std::int32_t>::max();
    // The negative side reaches one further, to 2147483648, so that the lowest 32-bit number can
    // be read; it is negated in 64 bits, where that cannot overflow.
    const Magnitude magnitude = read_magnitude(most, most + 1);
    const auto value = static_cast<std::int64_t>(magnitude.value);
    return {magnitude.status,
            static_cast<std::int32_t>(magnitude.negative ? -value : value)};
}

std::optional<char> Reply_Reader::read_answer_letter() {
    if (take() == end_of_input) {
        return std::nullopt;
    }
    const int answer = take();
    if (answer == end_of_input) {
        return std::nullopt;
    }
    return static_cast<char>(answer);
}

void Reply_Reader::discard_rest_of_line() {
    // The line end left here is skipped as white space by a following word or number.
    for (int c = peek(); c != end_of_input && c != '\n'; c = peek()) {
        pass();
    }
}
