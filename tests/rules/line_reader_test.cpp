// Splitting a file into lines: lines across reads, a line too long to keep
// whole, a last line without its line end, and a byte-order mark.
#include "rules/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

struct File_Closer {
    void operator()(std::FILE* file) const { EXPECT_EQ(std::fclose(file), 0); }
};

using File = std::unique_ptr<std::FILE, File_Closer>;

File file_holding(const std::string& text) {
    File file(std::tmpfile());
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file.get()), text.size());
    std::rewind(file.get());
    return file;
}

TEST(Line_Reader, hands_on_each_line_and_stops_at_one_too_long_to_keep) {
    const std::string kept_whole(longest_kept_line, 'k');
    const std::string too_long(3 * longest_kept_line + 5, 'x');
    const std::string mark = "\xEF\xBB\xBF";
    struct Row {
        const char* name;
        std::string text;
        /// The lines handed on; one longer than longest_kept_line is to be
        /// told too long, cut, and be the last.
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"lines_and_a_last_without_its_end", "first\n\nlast", {"first", "", "last"}},
        // Read in several blocks, a line of exactly the length kept is whole.
        {"a_line_as_long_as_kept",
         kept_whole + "\n" + kept_whole,
         {kept_whole, kept_whole}},
        {"a_line_too_long_and_what_follows",
         "first\n" + too_long + "\nlast\n",
         {"first", too_long}},
        {"one_byte_too_long_without_its_end", kept_whole + "k", {kept_whole + "k"}},
        {"one_byte_too_long", kept_whole + "k\nlast\n", {kept_whole + "k"}},
        {"a_mark_before_the_first_line",
         mark + "first\n" + mark + "\n",
         {"first", mark}},
        {"only_a_mark", mark, {}},
        {"a_mark_and_a_line_end", mark + "\n", {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const File file = file_holding(row.text);
        Line_Reader reader(fileno(file.get()));
        std::string_view line;

        for (const std::string& expected : row.lines) {
            ASSERT_EQ(reader.next(line), expected.size() > longest_kept_line
                                             ? Line_Read::too_long
                                             : Line_Read::line);
            // Sizes first, so that a failure does not print megabytes.
            ASSERT_EQ(line.size(), std::min(expected.size(), longest_kept_line));
            EXPECT_TRUE(line == std::string_view(expected).substr(0, line.size()));
        }
        EXPECT_EQ(reader.next(line), Line_Read::end);
        EXPECT_EQ(reader.error(), 0);
        // A line too long is told without reading on to its end: that may
        // never come.
        if (!row.lines.empty() && row.lines.back() == too_long) {
            EXPECT_LT(lseek(fileno(file.get()), 0, SEEK_CUR),
                      static_cast<off_t>(2 * longest_kept_line));
        }
    }
}

} // namespace
