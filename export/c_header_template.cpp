// One pass over the template, from placeholder to placeholder.
#include "export/c_header_template.h"

#include <algorithm>
#include <stdexcept>

// Scans the text once for pairs of @, copying the stretch before each pair and then the value
// whose word stands between the two. `at` marks where the part already dealt with ends, and the
// search goes on from there in the template alone, never in the result.
std::string filled(std::string_view text, const std::vector<Template_Value>& values) {
    std::string result;
    result.reserve(text.size() * 2);
    std::size_t at = 0;
    for (std::size_t open = text.find('@'); open != std::string_view::npos;
         open = text.find('@', at)) {
        const std::size_t close = text.find('@', open + 1);
        if (close == std::string_view::npos) {
            throw std::logic_error("an @ left open in a header's template");
        }
        const std::string_view word = text.substr(open + 1, close - open - 1);
        const auto value = std::find_if(
            values.begin(), values.end(),
            [&](const Template_Value& given) { return given.first == word; });
        if (value == values.end()) {
            throw std::logic_error("no value for @" + std::string(word) +
                                   "@ in a header's template");
        }
        // With "a@X@b" and "1" for X, open is 1 and close is 3: "a" and "1" are appended, and 4 is
        // where the tail "b" begins.
        result.append(text.substr(at, open - at)).append(value->second);
        at = close + 1;
    }
    return result.append(text.substr(at));
}
