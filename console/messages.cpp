// The form of every message, in one place.
#include "console/messages.h"

#include "console/shown_text.h"
#include "console/standard_streams.h"

#include <ostream>

// Builds each message as one complete string and passes it to write, which flushes the other
// stream, if given, before writing to err and flushing that. print and finish check the output
// stream and report its failure along the same path. The object keeps only a view, a reference and
// a pointer, so the program name and both streams must outlive it.
Messages::Messages(std::string_view program, std::ostream& err,
                   std::ostream* flush_first)
    : program_(program), err_(err), flush_first_(flush_first) {}

namespace {

std::string line_of(std::string_view program, const Failure& failure) {
    std::string line = failure_subject(program, failure.what, failure.name);
    if (!failure.reason.empty()) {
        line.append(": ").append(failure.reason);
    }
    return line.append("\n");
}

} // namespace

Failure failure_on_file(std::string what, const std::string& name, std::string reason) {
    if (name == "-") {
        return {std::move(what) + " standard input", std::nullopt, std::move(reason)};
    }
    return {std::move(what), name, std::move(reason)};
}

void Messages::tell(const Failure& failure) const {
    write(line_of(program_, failure));
}

void Messages::tell_usage(const Failure& failure, std::string_view usage) const {
    // line_of already ends in a newline, so the usage starts on its own line, within the same
    // write.
    write(line_of(program_, failure).append(usage));
}

void Messages::tell_malformed(std::string_view place, std::string_view error) const {
    write(std::string(place).append(": ").append(error).append("\n"));
}

void Messages::write(const std::string& text) const {
    if (flush_first_ != nullptr) {
        flush_first_->flush();
    }
    err_ << text;
    err_.flush();
}

Exit_Status print(std::string_view text, std::ostream& out, const Messages& messages) {
    out << text;
    return finish(out, messages, Exit_Status::sound);
}

Exit_Status finish(std::ostream& out, const Messages& messages, Exit_Status status,
                   Exit_Status failed_status) {
    if (const std::error_code error = finish_output(out)) {
        messages.tell({"cannot write standard output", std::nullopt, error.message()});
        // Replaces even a faulty status: once the output has failed, the caller's own result is
        // not returned.
        return failed_status;
    }
    return status;
}
