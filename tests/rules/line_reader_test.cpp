// Splitting a file into lines: lines across reads, a line too long to keep
// whole, and a last line without its line end.
#include "rules/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct File_Closer {
    void operator()(std::FILE* file) const { EXPECT_EQ(std::fclose(file), 0); }
};

TEST(Line_Reader, cuts_a_line_too_long_to_keep_and_goes_on_after_it) {
    const std::string too_long(3 * longest_kept_line + 5, 'x');
    // A line of exactly the length kept is whole, one byte more is too long;
    // the last line, too long, lacks its line end.
    const std::string kept_whole(longest_kept_line, 'k');
    const std::vector<std::string> lines = {
        "first", too_long, "", kept_whole, kept_whole + "k", "last", too_long};
    const std::unique_ptr<std::FILE, File_Closer> file(std::tmpfile());
    ASSERT_NE(file, nullptr);
    for (const std::string& line : lines) {
        const std::string text = &line == &lines.back() ? line : line + "\n";
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file.get()), text.size());
    }
    std::rewind(file.get());
    Line_Reader reader(fileno(file.get()));
    std::string_view line;

    for (const std::string& expected : lines) {
        ASSERT_EQ(reader.next(line), expected.size() > longest_kept_line
                                         ? Line_Read::too_long
                                         : Line_Read::line);
        // Sizes first, so that a failure does not print megabytes.
        ASSERT_EQ(line.size(), std::min(expected.size(), longest_kept_line));
        EXPECT_TRUE(line == std::string_view(expected).substr(0, line.size()));
    }
    EXPECT_EQ(reader.next(line), Line_Read::end);
    EXPECT_EQ(reader.error(), 0);
}

} // namespace
