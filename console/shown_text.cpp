// Escaping and cutting text for messages.
#include "console/shown_text.h"

namespace {

struct Escaped {
    std::string text;
    bool cut;
};

// Characters that reorder the text around them, so that a message could be
// made to read other than it is: the bidirectional marks, embeddings,
// overrides and isolates.
bool reorders_text(char32_t character) {
    return character == 0x061C || character == 0x200E || character == 0x200F ||
           (character >= 0x202A && character <= 0x202E) ||
           (character >= 0x2066 && character <= 0x2069);
}

// The character of a well-formed sequence of two or three bytes, where the
// ones above live; longer ones stand for none of them.
char32_t decode(std::string_view sequence) {
    const auto byte = [&](std::size_t at) {
        return static_cast<char32_t>(static_cast<unsigned char>(sequence[at]));
    };
    if (sequence.size() == 2) {
        return ((byte(0) & 0x1FU) << 6U) | (byte(1) & 0x3FU);
    }
    if (sequence.size() == 3) {
        return ((byte(0) & 0x0FU) << 12U) | ((byte(1) & 0x3FU) << 6U) |
               (byte(2) & 0x3FU);
    }
    return 0;
}

// The length of the well-formed UTF-8 sequence at the start of `text` that
// stands for a printable character, or 0: C1 controls (U+0080 to U+009F)
// steer some terminals as ESC does, and bidirectional controls reorder the
// message, so they count as not printable.
std::size_t printable_sequence(std::string_view text) {
    const auto byte = [&](std::size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0U;
    };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        low = lead == 0xC2 ? 0xA0 : 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t at = 2; at < length; ++at) {
        if (byte(at) < 0x80 || byte(at) > 0xBF) {
            return 0;
        }
    }
    return reorders_text(decode(text.substr(0, length))) ? 0 : length;
}

void append_escape(std::string& out, unsigned char byte) {
    constexpr char digits[] = "0123456789abcdef";
    switch (byte) {
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        out += "\\x";
        out += digits[byte >> 4U];
        out += digits[byte & 0xFU];
    }
}

Escaped escape(std::string_view text, char quote) {
    Escaped escaped{{}, false};
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t sequence =
            byte >= 0x80 ? printable_sequence(text.substr(at)) : 1;
        const std::size_t length = sequence == 0 ? 1 : sequence;
        if (at + length > longest_shown_text) {
            break;
        }
        if (byte == '\\' || (quote != '\0' && text[at] == quote)) {
            escaped.text += '\\';
            escaped.text += text[at];
        } else if (byte < 0x20 || byte == 0x7F || sequence == 0) {
            append_escape(escaped.text, byte);
        } else {
            escaped.text.append(text, at, length);
        }
        at += length;
    }
    escaped.cut = at < text.size();
    return escaped;
}

} // namespace

std::string in_quotes(std::string_view text, char quote) {
    const Escaped escaped = escape(text, quote);
    std::string out(1, quote);
    out.append(escaped.text).append(1, quote);
    return escaped.cut ? out.append("...") : out;
}

std::string shown(std::string_view text) {
    Escaped escaped = escape(text, '\0');
    return escaped.cut ? escaped.text.append("...") : escaped.text;
}

std::string failure_subject(std::string_view program, std::string_view what_failed,
                            std::optional<std::string_view> name) {
    std::string subject(program);
    subject.append(": ").append(what_failed);
    return name ? subject.append(" ").append(in_quotes(*name)) : subject;
}

std::string file_label(const std::string& name) {
    return name == "-" ? "<stdin>" : shown(name);
}
