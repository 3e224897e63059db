// The rule file, and the writer that appends a batch of twelve numbered rules
// to it.
#pragma once

#include "console/system_io.h"
#include "rules/rule_line.h"
#include "rules/rule_vocabulary.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

/// The three terms a user picks for one batch, as the menu codes typed.
struct Rule_Choice {
    Term_Code puck_position;
    Term_Code possession;
    Term_Code desired_position;
};

/// Longer names are refused whole rather than cut to another file's name.
constexpr std::size_t longest_file_name = 79;

struct Rule_File_Opening;

/// A rule file open for appending. Releasing it closes the file without
/// writing anything: nothing written is pending, so nothing is lost.
class Rule_File {
public:
    /// Appends `text` in one write, on a line of its own, and closes the file.
    /// Should the name no longer name the file opened (replaced or deleted
    /// since), the text goes to the file it names now, created if missing.
    /// A write that fails part-way is cut back off a regular file, so that the
    /// file keeps only what it held and whole batches.
    /// What the program has printed to `printed` goes out before a FIFO,
    /// terminal or pipe is written, and the batch goes through it when the
    /// file is the one standard output writes to.
    [[nodiscard]] std::error_code append_and_close(std::string_view text,
                                                   std::ostream* printed = nullptr);

private:
    friend Rule_File_Opening open_rule_file(const std::string& name);
    Rule_File(int descriptor, std::string name)
        : descriptor_(descriptor), name_(std::move(name)) {}

    Descriptor descriptor_;
    std::string name_;
};

/// A rule file just opened, or why it could not be.
struct Rule_File_Opening {
    std::optional<Rule_File> file;
    std::error_code error;
};

/// Opens `name` for appending, creating it if it is missing; a name longer than
/// longest_file_name bytes or holding a NUL is refused.
[[nodiscard]] Rule_File_Opening open_rule_file(const std::string& name);

/// Appends the twelve rules of `choice` (every score by every time) numbered
/// from `rule_number`, closes the file and leaves `rule_number` twelve higher.
/// Returns why the batch could not be written.
[[nodiscard]] std::error_code write_rule_batch(Rule_File& rule_file,
                                               const Rule_Choice& choice,
                                               std::int32_t& rule_number,
                                               std::ostream* printed = nullptr);

/// Moves `rule_number` past a batch that no file took, as writing it would.
void skip_rule_batch(std::int32_t& rule_number);
