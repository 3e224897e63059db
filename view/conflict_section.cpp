// The conflicts: each situation whose rules disagree, listed as rule_check
// lists it, folded away when the list is long, and printed open.
#include "view/sections.h"

#include "rules/report.h"
#include "view/drawing.h"

namespace {

/// More conflicts than this are folded away, so that a long list does not
/// bury the membership functions after it.
constexpr std::size_t conflicts_shown_open = 10;

/// Each conflict's heading set apart from its rules' places.
std::string conflict_list(const Rule_Base& base,
                          const std::vector<Conflict>& conflicts) {
    std::string text = "<pre>";
    for (const Conflict& conflict : conflicts) {
        const Conflict_Listing listing = conflict_listing(base, conflict);
        text.append(&conflict == &conflicts.front() ? "" : "\n")
            .append("<strong>" + escaped_for_html(listing.heading) + "</strong>\n");
        for (const std::string& line : listing.lines) {
            text.append("  " + escaped_for_html(line) + "\n");
        }
    }
    return text + "</pre>\n";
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
        return text + "<p>" + said + ":</p>\n" + conflict_list(view.base, conflicts) +
               "</section>\n";
    }
    return text + "<details>\n<summary>" + said +
           ":<span class='screen-only'> show their rules</span></summary>\n" +
           conflict_list(view.base, conflicts) + "</details>\n</section>\n";
}
