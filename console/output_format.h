// The output formats a program writes, as rows of one table: each row a
// name, what it is, the endings of a file name that choose it, and its
// writer. --format, a flag that asks for a row, the choice by -o's ending,
// the refusal of an ending that names another format, and every list of
// them in messages and help come from the rows.
#pragma once

#include "console/description.h"
#include "console/listing.h"
#include "console/messages.h"
#include "console/shown_text.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

template <typename Writer> struct Output_Format {
    std::string_view name;
    /// What it is, as --help says: "fuzzylite's FLL".
    std::string_view what;
    /// The endings of a file name that choose it, between blanks, the usual
    /// one first ("h hh hpp hxx"); "" for none.
    std::string_view endings;
    Writer write;
};

/// A program's formats, rows of an array of any length; the first is
/// written when nothing chooses another.
template <typename Format> class Format_Table {
public:
    template <std::size_t N>
    explicit constexpr Format_Table(const Format (&rows)[N]) : rows_(rows), size_(N) {}

    constexpr const Format* begin() const { return rows_; }
    constexpr const Format* end() const { return rows_ + size_; }
    constexpr const Format& front() const { return *rows_; }
    constexpr std::size_t size() const { return size_; }

private:
    const Format* rows_;
    std::size_t size_;
};

/// What follows the last dot of `path`'s last part ("fis" of "./e.v2.fis"),
/// or "" where there is none: a name that starts with its only dot
/// (".fll") has no ending.
std::string_view file_ending(std::string_view path);

/// Whether `ending` is one of `endings` (separated by blanks), in either
/// case.
bool is_one_of_the_endings(std::string_view ending, std::string_view endings);

/// The endings with their dots, as a sentence lists them: ".h, .hh or .hpp".
std::string endings_listed(std::string_view endings);

/// The row named exactly `name`.
template <typename Format>
const Format* format_named(const Format_Table<Format>& formats, std::string_view name) {
    for (const Format& format : formats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

/// The first row that has `ending`; nothing for "".
template <typename Format>
const Format* format_of_ending(const Format_Table<Format>& formats,
                               std::string_view ending) {
    for (const Format& format : formats) {
        if (!ending.empty() && is_one_of_the_endings(ending, format.endings)) {
            return &format;
        }
    }
    return nullptr;
}

/// The format asked for, else the one -o's ending chooses, else the first
/// row.
template <typename Format>
const Format& chosen_format(const Format_Table<Format>& formats, const Format* asked,
                            const std::optional<std::string>& output) {
    if (asked != nullptr) {
        return *asked;
    }
    const Format* by_ending =
        output ? format_of_ending(formats, file_ending(*output)) : nullptr;
    return by_ending != nullptr ? *by_ending : formats.front();
}

/// The names, as a sentence lists them ("fll, fcl and fis") or joined by
/// one mark ("fll|fcl|fis").
template <typename Format>
std::string format_names(const Format_Table<Format>& formats, std::string_view joint,
                         std::string_view last_joint) {
    std::vector<std::string_view> names;
    names.reserve(formats.size());
    for (const Format& format : formats) {
        names.push_back(format.name);
    }
    return listed(names, last_joint, joint);
}

/// Whether no row before `format` has its endings: rows share all their
/// endings or none, and the first of those that share them is the one they
/// choose.
template <typename Format>
bool is_first_with_its_endings(const Format_Table<Format>& formats,
                               const Format& format) {
    return &*std::find_if(formats.begin(), formats.end(), [&](const Format& other) {
        return other.endings == format.endings;
    }) == &format;
}

/// Which endings choose which format: ".html or .htm for html, .csv for
/// csv"; a row without endings is left out, and so is one whose endings an
/// earlier row has, which they choose.
template <typename Format> std::string endings_of(const Format_Table<Format>& formats) {
    std::string text;
    for (const Format& format : formats) {
        if (!format.endings.empty() && is_first_with_its_endings(formats, format)) {
            text.append(text.empty() ? "" : ", ")
                .append(endings_listed(format.endings))
                .append(" for ")
                .append(format.name);
        }
    }
    return text;
}

/// Which formats take which endings: ".csv for csv, .txt for explanation or
/// score"; rows with the same endings are named together, and a row without
/// endings is left out.
template <typename Format>
std::string endings_taken(const Format_Table<Format>& formats) {
    std::string text;
    for (const Format& format : formats) {
        if (format.endings.empty() || !is_first_with_its_endings(formats, format)) {
            continue;
        }
        std::vector<std::string_view> names;
        for (const Format& other : formats) {
            if (other.endings == format.endings) {
                names.push_back(other.name);
            }
        }
        text.append(text.empty() ? "" : ", ")
            .append(endings_listed(format.endings))
            .append(" for ")
            .append(listed(names, " or "));
    }
    return text;
}

/// What is wrong with -o's ending, if anything: one that another format has
/// than the one asked for, or, where none is asked for, one that no format
/// has. A name without an ending, or an ending no format has beside a format
/// asked for, is written in the format asked for or the first.
template <typename Format>
std::optional<Failure> output_ending_fault(const Format_Table<Format>& formats,
                                           const Format* asked,
                                           const std::optional<std::string>& output) {
    const std::string_view ending = output ? file_ending(*output) : "";
    if (ending.empty()) {
        return std::nullopt;
    }
    const Format* by_ending = format_of_ending(formats, ending);
    const std::string endings = " (" + endings_taken(formats) + ")";
    if (asked == nullptr && by_ending == nullptr) {
        return Failure{"bad -o", *output,
                       "no format has the ending ." + shown(ending) + endings};
    }
    if (asked != nullptr && by_ending != nullptr &&
        !is_one_of_the_endings(ending, asked->endings)) {
        return Failure{"bad -o", *output,
                       "." + shown(ending) + " is " + std::string(by_ending->name) +
                           "'s ending, and the format asked for is " +
                           std::string(asked->name) + endings};
    }
    return std::nullopt;
}

/// Takes the row named `name` as the format asked for; another asked for
/// already is refused.
template <typename Format>
Complaint take_format(const Format_Table<Format>& formats, std::string_view name,
                      const Format*& asked) {
    const Format* named = format_named(formats, name);
    if (asked != nullptr && asked != named) {
        return "the format " + std::string(asked->name) + " is chosen already";
    }
    asked = named;
    return asked != nullptr ? ""
                            : "the formats are " + format_names(formats, ", ", " and ");
}

/// --format NAME, its help made from the rows.
template <typename Format>
Option format_option(const Format_Table<Format>& formats, const Format*& asked) {
    std::string help = "the format: ";
    for (const Format& format : formats) {
        help.append(&format == formats.begin() ? "" : "; ")
            .append(format.name)
            .append(", ")
            .append(format.what);
    }
    help.append("; without it, -o's ending chooses (" + endings_of(formats) +
                "), else " + std::string(formats.front().name));
    return {"--format", format_names(formats, "|", "|"), help,
            [&formats, &asked](const std::string& name) {
                return take_format(formats, name, asked);
            }};
}

/// A flag that asks for the row named `name`, as --format NAME would.
template <typename Format>
Option format_flag(std::string flag, std::string help,
                   const Format_Table<Format>& formats, std::string_view name,
                   const Format*& asked) {
    return {std::move(flag), "", std::move(help),
            [&formats, name, &asked](const std::string& /*value*/) {
                return take_format(formats, name, asked);
            }};
}
