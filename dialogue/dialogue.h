// The conversation with the user: pass after pass, a file name, three menus,
// an optional start number, a batch of rules, and whether to keep going.
#pragma once

#include "console/messages.h"

#include <iosfwd>

/// Runs the whole dialogue over the given streams and returns the exit
/// status: sound when every batch reached its file, input neither ended
/// inside a pass nor failed, and the dialogue reached `out`; faulty
/// otherwise. A message is told exactly when it returns faulty; `messages`
/// should flush `out` first, so that at a terminal the line stands where the
/// failure happened. The dialogue does not flush its prompts itself: `in`
/// must flush `out` before it waits for input, as an Input_Buffer given
/// `out` does.
Exit_Status run_dialogue(std::istream& in, std::ostream& out, const Messages& messages);
