// The conflicts: each situation whose rules disagree, listed as rule_check
// lists it, folded away when the list is long, and printed open. A place
// gives its file's number, and the files are named once, after the list: a
// long name repeated at thousands of places would outgrow the page.
#include "view/sections.h"

#include "rules/report.h"
#include "view/drawing.h"

namespace {

/// More conflicts than this are folded away, so that a long list does not
/// bury the membership functions after it.
constexpr std::size_t conflicts_shown_open = 10;

/// The files the places point at, by their numbers in the order read, the
/// first files_named of them named.
std::string files_pointed_at(const Rule_Base& base,
                             const std::vector<Conflict>& conflicts) {
    std::vector<bool> pointed_at(base.files(), false);
    for (const Conflict& conflict : conflicts) {
        for (const Given_Conclusion& given : conflict.conclusions) {
            for (const Rule_Place& place : given.uses.places) {
                pointed_at.at(place.file) = true;
            }
        }
    }
    std::string text = "<p>The files, by the number before each line above:</p>\n"
                       "<ol class='files'>\n";
    std::size_t named = 0;
    for (std::size_t file = 0; file < pointed_at.size(); ++file) {
        if (pointed_at.at(file) && named++ < files_named) {
            text.append("<li value='" + std::to_string(file + 1) + "'>" +
                        escaped_for_html(base.file_labels().at(file)) + "</li>\n");
        }
    }
    text.append("</ol>\n");
    const std::string more = more_than_listed(named - std::min(named, files_named));
    return more.empty() ? text : text + "<p>" + more + "</p>\n";
}

/// Each conflict's heading set apart from its rules' places.
std::string conflict_list(const Rule_Base& base,
                          const std::vector<Conflict>& conflicts) {
    std::string text = "<pre>";
    for (const Conflict& conflict : conflicts) {
        const Conflict_Listing listing =
            conflict_listing(base, conflict, File_Naming::by_number);
        text.append(&conflict == &conflicts.front() ? "" : "\n")
            .append("<strong>" + escaped_for_html(listing.heading) + "</strong>\n");
        for (const std::string& line : listing.lines) {
            text.append("  " + escaped_for_html(line) + "\n");
        }
    }
    return text + "</pre>\n";
}

/// The conflicts, then the files their places point at.
std::string conflicts_listed(const Rule_Base& base,
                             const std::vector<Conflict>& conflicts) {
    return conflict_list(base, conflicts) + files_pointed_at(base, conflicts);
}

} // namespace

std::string conflict_section(const View& view) {
    const std::vector<Conflict> conflicts = conflicts_of(view.base);
    const std::size_t count = conflicts.size();
    std::string text = "<section>\n<h2>Conflicts</h2>\n";
    if (count == 0) {
        return text + "<p>No situation has rules that disagree.</p>\n</section>\n";
    }
    const std::string said =
        count == 1 ? "1 situation has rules that disagree"
                   : std::to_string(count) + " situations have rules that disagree";
    if (count <= conflicts_shown_open) {
        return text + "<p>" + said + ":</p>\n" +
               conflicts_listed(view.base, conflicts) + "</section>\n";
    }
    return text + "<details>\n<summary>" + said +
           ":<span class='screen-only'> show their rules</span></summary>\n" +
           conflicts_listed(view.base, conflicts) + "</details>\n</section>\n";
}
