// Extensions compared as people type them, in either case.
#include "console/output_format.h"

#include <algorithm>
#include <cctype>

bool has_extension(std::string_view path, std::string_view extension) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos ||
        path.find('/', dot) != std::string_view::npos) {
        return false;
    }
    const std::string_view given = path.substr(dot + 1);
    return std::equal(given.begin(), given.end(), extension.begin(), extension.end(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}
