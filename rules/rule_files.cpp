// Opening rule files and walking their lines through the rule-line parser.
#include "rules/rule_files.h"

#include "console/shown_text.h"
#include "console/system_io.h"
#include "rules/line_reader.h"

#include <cerrno>
#include <memory>
#include <utility>

namespace {

struct File_Closer {
    // Opened for reading: closing cannot lose anything.
    void operator()(std::FILE* file) const { (void)std::fclose(file); }
};

} // namespace

Rule_File_Reading::Rule_File_Reading(std::FILE* standard_input, On_Rule on_rule,
                                     On_Malformed on_malformed)
    : standard_input_(standard_input), on_rule_(std::move(on_rule)),
      on_malformed_(std::move(on_malformed)) {}

std::error_code Rule_File_Reading::read(const std::string& name) {
    if (name == "-") {
        labels_.emplace_back("<stdin>");
        return read_lines(standard_input_);
    }
    labels_.push_back(shown(name));
    errno = 0;
    const std::unique_ptr<std::FILE, File_Closer> file(std::fopen(name.c_str(), "rb"));
    if (!file) {
        return system_error_from(errno);
    }
    return read_lines(file.get());
}

std::error_code Rule_File_Reading::read_lines(std::FILE* file) {
    Line_Reader lines(file);
    std::string_view line;
    Line_Place place{labels_.size() - 1, 0};
    while (lines.next(line)) {
        ++place.line;
        const Parsed_Rule_Line parsed = parse_rule_line(line);
        if (parsed.rule) {
            on_rule_(*parsed.rule, place);
        } else {
            on_malformed_(place, parsed.error);
        }
    }
    return lines.error() == 0 ? std::error_code() : system_error_from(lines.error());
}

std::string Rule_File_Reading::place_text(const Line_Place& place) const {
    return labels_.at(place.file) + ":" + std::to_string(place.line);
}
