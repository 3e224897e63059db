// The output formats a program writes, as rows of one table: each row a
// name, the file extensions that choose it and its writer. --format, the
// choice by -o's extension and the list in messages and help all come from
// the rows.
#pragma once

#include "console/listing.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

template <typename Writer> struct Output_Format {
    std::string_view name;
    /// The extensions of a file name that choose it; "" where there are
    /// fewer.
    std::array<std::string_view, 2> extensions;
    Writer write;
};

/// Whether `path`'s last extension is `extension`, in either case.
bool has_extension(std::string_view path, std::string_view extension);

/// The row named exactly `name`.
template <typename Format, std::size_t N>
const Format* format_named(const std::array<Format, N>& formats,
                           std::string_view name) {
    for (const Format& format : formats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

/// The row one of whose extensions `path` ends in.
template <typename Format, std::size_t N>
const Format* format_of_file(const std::array<Format, N>& formats,
                             std::string_view path) {
    for (const Format& format : formats) {
        for (const std::string_view extension : format.extensions) {
            if (!extension.empty() && has_extension(path, extension)) {
                return &format;
            }
        }
    }
    return nullptr;
}

/// The format asked for by name, else the one -o's extension chooses, else
/// the first row.
template <typename Format, std::size_t N>
const Format& chosen_format(const std::array<Format, N>& formats, const Format* named,
                            const std::optional<std::string>& output) {
    if (named != nullptr) {
        return *named;
    }
    const Format* by_extension = output ? format_of_file(formats, *output) : nullptr;
    return by_extension != nullptr ? *by_extension : formats.front();
}

/// The names, as a sentence lists them ("fll, fcl and fis") or joined by
/// one mark ("fll|fcl|fis").
template <typename Format, std::size_t N>
std::string format_names(const std::array<Format, N>& formats, std::string_view joint,
                         std::string_view last_joint) {
    std::vector<std::string_view> names;
    names.reserve(N);
    for (const Format& format : formats) {
        names.push_back(format.name);
    }
    return listed(names, last_joint, joint);
}
