// Endings compared as people type them, in either case.
#include "console/output_format.h"

#include <algorithm>
#include <cctype>

namespace {

bool same_in_either_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts are needed because std::tolower is undefined for a negative char other than
        // EOF, which a byte above 0x7F can be.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The words are views into `text`, so its characters must outlive them. Runs of blanks yield no
// empty words.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t start = text.find_first_not_of(' ');
         start != std::string_view::npos; start = text.find_first_not_of(' ', start)) {
        // After the last word find() gives npos; cut to text.size(), it leaves `start` where the
        // next search finds nothing and the loop ends.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

} // namespace

std::string_view file_ending(std::string_view path) {
    // Without a slash rfind() gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // "a." has an empty ending too, as nothing follows its dot.
    return dot == std::string_view::npos || dot == 0 ? std::string_view()
                                                     : name.substr(dot + 1);
}

bool is_one_of_the_endings(std::string_view ending, std::string_view endings) {
    const std::vector<std::string_view> words = words_of(endings);
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
        return same_in_either_case(ending, word);
    });
}

std::string endings_listed(std::string_view endings) {
    std::vector<std::string> dotted;
    for (const std::string_view word : words_of(endings)) {
        dotted.push_back("." + std::string(word));
    }
    return listed({dotted.begin(), dotted.end()}, " or ");
}
