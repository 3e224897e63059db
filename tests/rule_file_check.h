// What every rule file must hold, however the runs that wrote it ended:
// whole batches of twelve well-formed lines with consecutive numbers.
#pragma once

#include <string>
#include <string_view>

/// What is wrong with `content` as a rule file, or "" when it is made of
/// whole batches only.
std::string find_broken_batch(std::string_view content);

/// The length of the longest prefix of `content` made of whole batches.
std::size_t whole_batches_length(std::string_view content);
