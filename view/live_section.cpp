// Try a point: a section that evaluates the controller in the browser as
// the user moves the inputs. The page carries the controller as data (its
// triangles, each situation's conclusions with their rules' places, and
// where the panels stand) and a small inline script that evaluates it with
// engine/evaluation's arithmetic. Without a script the section stays hidden
// and the page reads as it does without it.
#include "view/sections.h"

#include "console/number_text.h"
#include "engine/evaluation.h"
#include "rules/report.h"
#include "rules/situation.h"
#include "view/drawing.h"
#include "view/live_script.h"

#include <cmath>
#include <map>

namespace {

/// `text` as a JSON string, safe inside a script element: no "</" can end it.
std::string json_string(std::string_view text) {
    std::string json = "\"";
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            json.append("\\").push_back(character);
        } else if (byte < 0x20 || character == '<' || character == '>' ||
                   character == '&') {
            constexpr std::string_view digits = "0123456789abcdef";
            json.append("\\u00").push_back(digits.at(byte / 16));
            json.push_back(digits.at(byte % 16));
        } else {
            json.push_back(character);
        }
    }
    return json + "\"";
}

/// A finite number exactly, or null.
std::string json_number(double value) {
    return std::isfinite(value) ? number_text(value) : "null";
}

template <typename Items, typename Write>
std::string json_list(const Items& items, Write write) {
    std::string json = "[";
    for (const auto& item : items) {
        json.append(json.size() > 1 ? "," : "").append(write(item));
    }
    return json + "]";
}

/// {"name":...,"terms":[...],"triangles":[[left,peak,right],...]}
std::string variable_json(const Controller& controller, Variable variable) {
    std::vector<Term> terms;
    for (const Term term : Terms_Of(variable)) {
        terms.push_back(term);
    }
    return "{\"name\":" + json_string(variable_name(variable)) + ",\"terms\":" +
           json_list(
               terms,
               [&](Term term) { return json_string(term_text(variable, term)); }) +
           ",\"triangles\":" +
           json_list(controller.terms_of(variable),
                     [](const Triangle& triangle) {
                         return "[" + json_number(triangle.left_foot) + "," +
                                json_number(triangle.peak) + "," +
                                json_number(triangle.right_foot) + "]";
                     }) +
           "}";
}

/// The rules' places as the data holds them: a number for each file, as
/// first met, and the line, so that a long file name is written once.
class Place_Files {
public:
    explicit Place_Files(const Rule_Base& base) : base_(base) {}

    /// [file, line]
    std::string place_json(const Rule_Place& place) {
        const auto [at, added] = numbers_.emplace(place.file, files_.size());
        if (added) {
            files_.push_back(place.file);
        }
        return "[" + std::to_string(at->second) + "," + std::to_string(place.line) +
               "]";
    }

    /// The files met, in the order they were numbered.
    std::string files_json() const {
        return json_list(files_, [&](std::size_t file) {
            return json_string(base_.file_labels().at(file));
        });
    }

private:
    const Rule_Base& base_;
    std::map<std::size_t, std::size_t> numbers_;
    std::vector<std::size_t> files_;
};

/// [term, [[file, line]...], more]: a conclusion with the places of the
/// rules that give it, as rule_eval lists them, and how many more there are.
std::string conclusion_json(const Uses& uses, Term term, Place_Files& files) {
    return "[" + std::to_string(term) + "," +
           json_list(uses.places,
                     [&](const Rule_Place& place) { return files.place_json(place); }) +
           "," + std::to_string(uses.count - uses.places.size()) + "]";
}

/// By situation, the conclusions the controller's rules give it: a list of
/// [situation, [conclusion...]], only where there are conclusions.
std::string rules_json(const View& view, Place_Files& files) {
    const Evaluator evaluator(view.controller);
    std::string json = "[";
    for (std::size_t index = 0; index < situation_count; ++index) {
        const std::vector<Term>& terms = evaluator.conclusions(situation_at(index));
        if (terms.empty()) {
            continue;
        }
        json.append(json.size() > 1 ? "," : "")
            .append("[" + std::to_string(index) + "," +
                    json_list(terms,
                              [&](Term term) {
                                  return conclusion_json(view.base.uses(index, term),
                                                         term, files);
                              }) +
                    "]");
    }
    return json + "]";
}

/// Where the panels' cells stand, for a click to find its point.
std::string surface_json(const View& view, const Surface_Geometry& geometry) {
    const Surface_Grid& grid = view.surfaces.grid;
    const auto numbers = [](const std::vector<double>& values) {
        return json_list(values, [](double value) { return json_number(value); });
    };
    return "{\"across\":" + std::to_string(grid.order[3]) +
           ",\"down\":" + std::to_string(grid.order[2]) + ",\"panelPlaces\":[" +
           std::to_string(grid.order[0]) + "," + std::to_string(grid.order[1]) +
           "],\"panelValues\":[" + numbers(grid.values.at(grid.order[0])) + "," +
           numbers(grid.values.at(grid.order[1])) +
           "],\"left\":" + json_number(geometry.left) +
           ",\"top\":" + json_number(geometry.top) +
           ",\"cellWidth\":" + json_number(geometry.cell_width) +
           ",\"cellHeight\":" + json_number(geometry.cell_height) +
           ",\"acrossSteps\":" + numbers(grid.across()) +
           ",\"downSteps\":" + numbers(grid.down()) + "}";
}

std::string controller_json(const View& view, const Surface_Geometry& geometry) {
    Place_Files files(view.base);
    // Before the files: the rules number them.
    const std::string rules = rules_json(view, files);
    std::vector<std::size_t> conflicts;
    for (const Conflict& conflict : conflicts_of(view.base)) {
        conflicts.push_back(conflict.situation);
    }
    return "{\"inputs\":" +
           json_list(
               premises,
               [&](Variable input) { return variable_json(view.controller, input); }) +
           ",\"output\":" + variable_json(view.controller, conclusion) +
           ",\"resolution\":" + std::to_string(view.controller.resolution) +
           ",\"clamp\":" + (view.controller.clamp ? "true" : "false") +
           ",\"default\":" + json_number(view.controller.default_value) +
           ",\"rules\":" + rules + ",\"files\":" + files.files_json() +
           ",\"conflicts\":" +
           json_list(conflicts,
                     [](std::size_t situation) { return std::to_string(situation); }) +
           ",\"surface\":" + surface_json(view, geometry) + "}";
}

/// A number field and a slider over the input's range, labelled with the
/// variable; the script draws the terms at their peaks beneath them.
std::string input_control(const Controller& controller, Variable input) {
    const std::string name(variable_name(input));
    const std::vector<Triangle>& terms = controller.terms_of(input);
    const double low = terms.front().peak;
    const double high = terms.back().peak;
    const std::string start = number_text(low);
    const std::string step = number_text(
        (high - low) / static_cast<double>((terms.size() - 1) * steps_between_peaks));
    std::string peaks;
    const std::vector<std::string> labels =
        distinct_labels(peaks_of(controller.terms_of(input)));
    for (const Term term : Terms_Of(input)) {
        peaks.append(peaks.empty() ? "" : ", ")
            .append(term_text(input, term))
            .append(" ")
            .append(labels.at(term));
    }
    return "<div class='live-input'>\n<label for='live-" + name + "'>" + name +
           "</label> <input id='live-" + name + "' name='" + name +
           "' type='number' step='any' value='" + start + "' aria-describedby='live-" +
           name + "-terms'>\n<input type='range' id='live-" + name + "-slider' min='" +
           start + "' max='" + number_text(high) + "' step='" + step + "' value='" +
           start + "' aria-label='" + name + ", slider' aria-describedby='live-" +
           name + "-terms'>\n<p class='live-terms' id='live-" + name +
           "-terms'>Terms at their peaks: " + peaks +
           "</p>\n<svg class='live-plot' data-variable='" + name +
           "' role='img' aria-label='Membership functions of " + name +
           " at the value'></svg>\n<p class='live-held' id='live-" + name +
           "-held'></p>\n</div>\n";
}

} // namespace

std::string live_section(const View& view) {
    std::string controls;
    for (const Variable input : premises) {
        controls.append(input_control(view.controller, input));
    }
    return "<section id='live' hidden>\n<h2>Try a point</h2>\n<p "
           "class='screen-only'>Type a value, move a "
           "slider (its keys too) or click a point in a surface panel: the terms that "
           "hold, the rules that fire and the answer follow, as <code>rule_eval "
           "--explain</code> gives them.</p>\n<div class='live-inputs'>\n" +
           controls +
           "</div>\n<div class='live-result'>\n<p id='answer' role='status' "
           "aria-live='polite' aria-atomic='true' data-value=''></p>\n<svg "
           "id='live-output' class='live-plot' role='img' aria-label='The conclusions "
           "cut at their strengths, their aggregate and its centroid'></svg>\n<div "
           "id='live-rules'></div>\n</div>\n<a id='live-toast' href='#live' "
           "hidden></a>\n</section>\n";
}

std::string live_scripts(const View& view, const Surface_Geometry& geometry) {
    return "<script type='application/json' id='live-data'>" +
           controller_json(view, geometry) + "</script>\n<script>" +
           std::string(live_script()) + "</script>\n";
}
