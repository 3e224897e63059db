// A reader waiting on a FIFO rule file gets the batch, whenever it reads. A
// reader can only see the end of a FIFO when its last writer goes away, and
// that happens only in close(2); so this executable is linked with close
// wrapped (-Wl,--wrap=close), and the reader reads after every close the
// writer makes: each moment the end could show is tried, none left to luck.
#include "rules/rule_batch_writer.h"

#include "expected_rules.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A reader that opened the FIFO before the batch, and reads whatever is
/// there each time it is asked, as `cat` would, until it sees the end.
struct Waiting_Reader {
    int descriptor = -1;
    std::string read_before_the_end;
    bool saw_the_end = false;

    void read_what_is_there() {
        char buffer[4096];
        while (!saw_the_end) {
            const ssize_t got = read(descriptor, buffer, sizeof buffer);
            if (got > 0) {
                read_before_the_end.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0) {
                saw_the_end = true;
            } else if (errno != EINTR) {
                return; // EAGAIN: a writer is there and nothing yet
            }
        }
    }
};

Waiting_Reader* reading_at_each_close = nullptr;

} // namespace

// The names the linker gives a wrapped function and the function itself.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int __real_close(int descriptor);
extern "C" int __wrap_close(int descriptor) {
    const int closed = __real_close(descriptor);
    const int reason = errno;
    if (reading_at_each_close != nullptr &&
        descriptor != reading_at_each_close->descriptor) {
        reading_at_each_close->read_what_is_there();
    }
    errno = reason;
    return closed;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

TEST(Rule_Batch, reaches_a_reader_that_waits_on_a_fifo_whenever_it_reads) {
    const Scratch_Folder folder;
    const auto path = folder.path() / "rules.fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    Rule_File_Opening opening = open_rule_file(path.string());
    ASSERT_TRUE(opening.file) << opening.error.message();
    Waiting_Reader reader;
    // Opened before the batch, as `cat rules.fifo` started while the user
    // answers the menus; not blocking, so that each read asks what a reader
    // would get at that moment.
    reader.descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader.descriptor, 0);
    reader.read_what_is_there();
    ASSERT_FALSE(reader.saw_the_end) << "the FIFO has no writer before the batch";
    std::int32_t rule_number = 0;

    reading_at_each_close = &reader;
    const std::error_code error =
        write_rule_batch(*opening.file, {2, 1, 4}, rule_number);
    reading_at_each_close = nullptr;
    reader.read_what_is_there();
    (void)close(reader.descriptor);

    EXPECT_FALSE(error) << error.message();
    EXPECT_TRUE(reader.saw_the_end) << "the batch did not end the FIFO";
    EXPECT_EQ(reader.read_before_the_end, expected_batch(0, "SDEF", "OWN", "NEU"))
        << "what the reader read before it saw the end";
}

} // namespace
