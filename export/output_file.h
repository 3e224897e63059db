// Putting a whole text into a named file, so that a reader of the file never
// meets half of it.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

/// Writes `text` to a temporary file beside `path` and renames it into
/// place, so that `path` holds either its old content or all of `text`. A
/// symbolic link to a file is followed and the file it names replaced; a
/// device or pipe is written directly. Returns why it could not, if it
/// could not; then no temporary file is left.
std::error_code replace_file(const std::string& path, std::string_view text);
