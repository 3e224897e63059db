// The batch of twelve rules and its one-write append to the rule file.
#include "rules/rule_batch_writer.h"

#include <cerrno>
#include <utility>

namespace {

constexpr std::size_t batch_size = 12;

// Rule numbers wrap past the largest 32-bit value instead of overflowing,
// which would be undefined for a signed type.
std::int32_t next_rule_number(std::int32_t number) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) + 1U);
}

std::error_code last_system_error() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

} // namespace

Rule_File::Rule_File(std::string name, std::FILE* stream, std::error_code open_error)
    : name_(std::move(name)), stream_(stream), open_error_(open_error) {}

std::error_code Rule_File::append_and_close(std::string_view text) {
    if (!stream_) {
        return {};
    }
    std::error_code error;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream_.get()) != text.size()) {
        error = last_system_error();
    }
    errno = 0;
    if (std::fclose(stream_.release()) != 0 && !error) {
        error = last_system_error();
    }
    return error;
}

Rule_File open_rule_file(std::string name) {
    // The C library would stop the name at a NUL and open another file.
    if (name.find('\0') != std::string::npos) {
        return {std::move(name), nullptr,
                std::make_error_code(std::errc::invalid_argument)};
    }
    errno = 0;
    std::FILE* stream = std::fopen(name.c_str(), "a");
    if (stream == nullptr) {
        return {std::move(name), nullptr, last_system_error()};
    }
    // Unbuffered, so that a batch handed over in one piece reaches the file in
    // one append write: a killed run leaves only whole batches, and runs
    // appending to the same file never interleave a batch's lines.
    (void)std::setvbuf(stream, nullptr, _IONBF, 0);
    return {std::move(name), stream, {}};
}

std::error_code write_rule_batch(Rule_File& rule_file, const Rule_Choice& choice,
                                 std::int32_t& rule_number) {
    std::string batch;
    batch.reserve(batch_size * longest_rule_line);
    for (Term_Code score = first_code(Variable::Game_Score);
         score <= last_code(Variable::Game_Score); ++score) {
        for (Term_Code time = first_code(Variable::Game_Time);
             time <= last_code(Variable::Game_Time); ++time) {
            format_rule_line(batch, rule_number, choice.puck_position,
                             choice.possession, score, time, choice.desired_position);
            rule_number = next_rule_number(rule_number);
        }
    }
    return rule_file.append_and_close(batch);
}
