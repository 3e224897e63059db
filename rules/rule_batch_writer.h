// The rule file, and the writer that appends a batch of twelve numbered rules
// to it.
#pragma once

#include "rules/rule_line.h"
#include "rules/rule_vocabulary.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

/// The three terms a user picks for one batch, as menu codes.
struct Rule_Choice {
    Term_Code puck_position;
    Term_Code possession;
    Term_Code desired_position;
};

/// A rule file open for appending, or the reason it could not be opened.
/// Releasing it closes the file without writing anything.
class Rule_File {
public:
    Rule_File(std::string name, std::FILE* stream, std::error_code open_error);

    const std::string& name() const { return name_; }
    std::error_code open_error() const { return open_error_; }

    /// Appends `text` in one write and closes the file; a file that failed
    /// to open takes nothing and reports nothing.
    [[nodiscard]] std::error_code append_and_close(std::string_view text);

private:
    struct Closer {
        // Nothing written is pending here, so closing cannot lose data.
        void operator()(std::FILE* stream) const { (void)std::fclose(stream); }
    };

    std::string name_;
    std::unique_ptr<std::FILE, Closer> stream_;
    std::error_code open_error_;
};

/// Opens `name` for appending, creating it if it is missing.
[[nodiscard]] Rule_File open_rule_file(std::string name);

/// Appends the twelve rules of `choice` (every score by every time) numbered
/// from `rule_number`, closes the file and leaves `rule_number` twelve higher.
/// Returns why the batch could not be written; a file that failed to open
/// drops the batch without an error, since its failure is already known.
[[nodiscard]] std::error_code write_rule_batch(Rule_File& rule_file,
                                               const Rule_Choice& choice,
                                               std::int32_t& rule_number);
