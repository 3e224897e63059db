// How the page was made: the suite's version, the files, and every option
// that shaped the controller and its surfaces, as the command line gives it.
#include "view/sections.h"

#include "console/number_text.h"
#include "console/version.h"
#include "rules/report.h"
#include "view/drawing.h"

namespace {

// Lists the first files_named files, with commas between them, then says how many were left out.
// The names are escaped here because made_row puts its text into the page unchanged.
std::string file_list(const std::vector<std::string>& files) {
    std::string text;
    for (std::size_t index = 0; index < files.size() && index < files_named; ++index) {
        text.append(index == 0 ? "" : ", ").append(escaped_for_html(files[index]));
    }
    // Sizes are unsigned, so the smaller of the two counts is subtracted: with fewer files than
    // files_named the difference is 0 instead of wrapping round to a huge number.
    const std::string more =
        more_than_listed(files.size() - std::min(files.size(), files_named));
    return more.empty() ? text : text + " " + more;
}

// Both arguments go in as markup, since callers pass <code> and <i> elements. Plain text that may
// hold HTML characters has to be escaped before it gets here.
std::string made_row(std::string_view heading, const std::string& text) {
    return "<tr><th>" + std::string(heading) + "</th><td>" + text + "</td></tr>\n";
}

std::string ranges_made(const Controller_Options& options) {
    std::string text;
    for (std::size_t variable = 0; variable < variable_count; ++variable) {
        // Tests whether a span was given, not what it holds, so a span that starts at 0 is listed
        // too. The index serves both as the place in spans and as the Variable's number, so the
        // two must keep the same order.
        if (const std::optional<Peak_Span>& span = options.spans.at(variable)) {
            text.append(text.empty() ? "" : ", ")
                .append("<code>--range " +
                        std::string(variable_name(static_cast<Variable>(variable))) +
                        "=" + number_text(span->low) + ":" + number_text(span->high) +
                        "</code>");
        }
    }
    return text.empty() ? "none: term <i>k</i> of every variable peaks at <i>k</i>"
                        : text + "; the others' term <i>k</i> peaks at <i>k</i>";
}

// Three cases: no choice, first and last. The choice is read only after the check that there is
// one, and a value other than Keep::first is worded as "last".
std::string keep_made(const Controller_Options& options) {
    if (!options.keep) {
        return "no <code>--keep</code>: a conflict is evaluated as it stands, "
               "aggregated";
    }
    const std::string word = *options.keep == Keep::first ? "first" : "last";
    return "<code>--keep " + word + "</code>: a conflict gives only its " + word +
           " rule's conclusion";
}

std::string answers_made(const Controller_Options& options) {
    const std::string beyond =
        options.clamp ? "<code>--clamp</code>: an input beyond its range is taken at "
                        "its nearest end"
                      : "no <code>--clamp</code>: an input beyond its range is "
                        "measured as it stands";
    // Presence decides here as well: a default of 0 is still a default and gets the second
    // wording.
    if (!options.default_value) {
        return beyond + "; no <code>--default</code>: where no rule fires, no answer";
    }
    const std::string value = number_text(*options.default_value);
    return beyond + "; <code>--default " + value +
           "</code>: where no rule fires, the answer is " + value;
}

std::string panels_made(const View& view) {
    const Panel_Inputs inputs = panel_inputs(view.surfaces.grid);
    std::string text = "<code>--across " + std::string(variable_name(inputs.across)) +
                       "</code>, <code>--down " +
                       std::string(variable_name(inputs.down)) + "</code>";
    for (std::size_t slot = 0; slot < inputs.panels.size(); ++slot) {
        const Variable variable = inputs.panels.at(slot);
        // A slot is a position in the grid's order, while held is indexed by input, so the slot is
        // translated through order first. If order began 2, 0, slot 0 would read held.at(2) and
        // slot 1 held.at(0).
        const std::optional<double> held =
            view.axes.held.at(view.surfaces.grid.order.at(slot));
        text.append("; " + std::string(variable_name(variable)) +
                    (held ? " held at " +
                                value_named(view.controller, variable, *held,
                                            number_text(*held)) +
                                " (<code>--hold</code>)"
                          : " at each of its peaks, a panel each"));
    }
    return text;
}

} // namespace

// The rows about conflicts, ranges and answers read view.options, where an option that was not
// given can still be told from one that was.
std::string made_section(const View& view) {
    return "<table class='made'>\n" +
           made_row("Made by", "rule_view " + std::string(suite_version())) +
           made_row("Files", file_list(view.base.file_labels())) +
           made_row("Conflicts", keep_made(view.options)) +
           made_row("Ranges", ranges_made(view.options)) +
           made_row("Answers", answers_made(view.options)) +
           made_row("Surfaces", panels_made(view)) + "</table>\n";
}
