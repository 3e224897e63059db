// The conversation with the user: pass after pass, a file name, three menus,
// an optional start number, a batch of rules, and whether to keep going.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

/// Runs the whole dialogue over the given streams and returns the exit
/// status: 0 when every batch reached its file, input neither ended inside
/// a pass nor failed, and the dialogue reached `out`; 1 otherwise. Standard
/// error is written exactly when it returns 1. The dialogue does not flush
/// its prompts itself: `in` must flush `out` before it waits for input, as
/// an Input_Buffer given `out` does.
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err);

/// The one way rule_writer tells its user what failed: a line
/// "rule_writer: <what failed> '<name>': <reason>" on `err`, the name shown
/// safely, once what `out` holds has gone out before it, so that at a
/// terminal the line stands where the failure happened.
void tell_failure(std::ostream& out, std::ostream& err, std::string_view what_failed,
                  std::optional<std::string_view> name, std::string_view reason);
