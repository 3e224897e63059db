// What rule_export tells the user, all in one form on standard error:
// "rule_export: WHAT 'NAME': REASON", with outside text shown safely.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

struct Message {
    std::string what;
    /// A file name or argument from outside, shown quoted; nothing where the
    /// message names nothing.
    std::optional<std::string> name;
    /// Empty where "what" says it all.
    std::string reason;
};

/// Writes the message as one line.
void tell(std::ostream& err, const Message& message);

/// Tells what is wrong with a line of a rule file, as "FILE:LINE: ERROR",
/// in the words rule_check uses.
void tell_about_line(std::ostream& err, std::string_view place, std::string_view error);
