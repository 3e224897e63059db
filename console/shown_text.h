// How a message shows text that came from outside (a file name, a rule's
// text): bytes that could steer or garble a terminal are escaped, and a long
// text is cut, so that no line of standard error grows with the input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Bytes of a text that a message shows before it cuts the rest.
constexpr std::size_t longest_shown_text = 80;

/// `text` between two `quote` marks: control bytes, bytes that are not
/// UTF-8, the backslash and the quote mark itself as escapes (\t, \n, \r,
/// \\, \' or \xNN); a text longer than longest_shown_text bytes is cut, and
/// "..." after the closing mark says so.
std::string in_quotes(std::string_view text, char quote = '\'');

/// The start every program's failure messages share:
/// "PROGRAM: WHAT_FAILED", then the name it failed on, if any, in quotes.
std::string failure_subject(std::string_view program, std::string_view what_failed,
                            std::optional<std::string_view> name = std::nullopt);

/// `text` escaped as in_quotes() escapes it, without marks; a cut text ends in
/// "...".
std::string shown(std::string_view text);

/// A file named on the command line as places in it show it, "FILE:LINE":
/// shown(), and "<stdin>" for "-", standard input.
std::string file_label(const std::string& name);
