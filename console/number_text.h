// Numbers as text that reads back exactly, the same in every locale, and
// text read back as numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The shortest text that reads back as exactly `value`; -0 is written 0,
/// and every NaN, whatever its sign, nan.
std::string number_text(double value);

/// Appends number_text(value) to `text`, taking no memory of its own, for
/// writers of many numbers.
void append_number_text(std::string& text, double value);

/// Whether `text` is already what number_text writes for the number it reads
/// as, told from the text alone, so that a writer may copy it: a plain
/// decimal (no plus sign, no leading or trailing zeros, no exponent) of at
/// most 15 significant digits, which every double keeps, no longer than the
/// same number in scientific form. False where unsure.
bool is_shortest_number_text(std::string_view text);

/// The whole of `text` as a decimal number, in any locale: a sign ("+" too),
/// digits with a point, an exponent; "nan", "inf" and "infinity" too, in
/// either case. Nothing when it is not one, or when it is too large for a
/// double.
std::optional<double> number_from_text(std::string_view text);
