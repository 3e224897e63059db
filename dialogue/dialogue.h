// The conversation with the user: pass after pass, a file name, three menus,
// an optional start number, a batch of rules, and whether to keep going.
#pragma once

#include <iosfwd>

/// Runs the whole dialogue over the given streams and returns the exit
/// status: 0 when every batch reached its file and input did not end inside
/// a pass, 1 otherwise. Standard error is written exactly when it returns 1.
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err);
