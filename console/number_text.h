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

/// Which numbers a reader takes: the finite ones, or nan, inf and -inf too.
enum class Numbers_Taken : bool { finite, any };

/// A text read as a number, or why it is not taken.
struct Number_Read {
    std::optional<double> value;
    /// Why it is not taken, naming the text: "'x' is not a number", "'inf'
    /// is not finite", "'1e400' is out of range (...)", "'1e-400' is too
    /// close to zero (...)"; "" where it is.
    std::string complaint;
    /// Whether the text is written as a number at all, taken or not.
    bool written_as_number = false;
};

/// The one reading of numbers, for every option and file: the whole of
/// `text` as a decimal number, in any locale: a sign ("+" too), digits with
/// a point, an exponent; "nan", "inf" and "infinity" too, in either case,
/// where `taken` takes them. Blanks around it (space, tab, CR) are passed
/// over, as around a field of a points file. A number too large for a
/// double, or too close to zero to be told from it, is refused.
Number_Read read_number(std::string_view text, Numbers_Taken taken);

/// read_number's value for any number, nan and inf too.
std::optional<double> number_from_text(std::string_view text);

/// The text without the blanks (space, tab, carriage return) around it, which
/// a field of a points file may have, so that every option reads a number as
/// the points do.
std::string_view without_blanks(std::string_view text);
