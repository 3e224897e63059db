// The words --keep takes, and the numbers --start takes.
#include "rules/options.h"

#include <charconv>
#include <limits>

// Reads option values into the caller's optionals. A bad word gives a complaint and leaves the
// target as it was; an empty complaint means the value was taken.
Complaint take_keep(std::optional<Keep>& keep, const std::string& word) {
    if (word != "first" && word != "last") {
        return "keep first or last";
    }
    keep = word == "first" ? Keep::first : Keep::last;
    return {};
}

Option start_option(std::optional<std::int32_t>& start) {
    return {"--start", "N",
            "number the rules from N (default 0); any 32-bit number, negative too",
            [&start](const std::string& value) -> Complaint {
                std::int32_t number = 0;
                const char* const end = value.data() + value.size();
                const auto read = std::from_chars(value.data(), end, number);
                // The whole word must be read: "12x" stops before its end, and 2147483648 is out
                // of range, so both are refused.
                if (value.empty() || read.ec != std::errc() || read.ptr != end) {
                    using limits = std::numeric_limits<std::int32_t>;
                    return "a start number is a whole number from " +
                           std::to_string(limits::min()) + " to " +
                           std::to_string(limits::max());
                }
                start = number;
                return {};
            }};
}
