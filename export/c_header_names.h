// Whether a name can be a C header's: the header defines NAME, its function;
// NAME in capitals, then _ and a word, for each peak; and NAME, _, a word and
// _ for what is its own. So NAME must be a lower-case identifier of C and
// C++ that neither reserves, neither's keyword, and nothing of either's
// standard library, and then no two headers define one name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The most characters a name may have: the header adds up to 22.
constexpr std::size_t longest_c_name = 41;

/// Why `name` cannot name a header's function, or "" when it can.
std::string why_not_a_c_name(std::string_view name);
