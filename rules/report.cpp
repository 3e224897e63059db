// The counts, the conflicts and the place lists.
#include "rules/report.h"

#include "rules/situation.h"

#include <algorithm>

// Turns a filled rule base into values and text ready to print, without changing it. Counts and
// conflicts each take two steps: one function gathers them as data and another lays that data out
// as text. The conflict lines and the place lists both end with a note from more_places when a
// conclusion has more uses than places kept. A Conflict holds its own copies of the uses, so
// laying it out needs the base only to name files.
std::vector<Count> counts_of(const Rule_Base& base, const Rule_Numbers& numbers) {
    return {
        {"Rules read", std::to_string(base.rules_read())},
        {"Files", std::to_string(base.files())},
        {"Situations covered", std::to_string(base.situations_covered()) + " of " +
                                   std::to_string(situation_count)},
        {"Conflicting situations", std::to_string(base.conflicting_situations())},
        {"Rules repeated word for word", std::to_string(base.repeated_rules())},
        {"Rule numbers used more than once", std::to_string(numbers.reused().size())},
        {"Malformed lines", std::to_string(base.malformed_lines())},
    };
}

std::vector<Conflict> conflicts_of(const Rule_Base& base) {
    std::vector<Conflict> conflicts;
    for (std::size_t situation = 0; situation < situation_count; ++situation) {
        const std::vector<Term> conclusions = base.conclusions(situation);
        if (conclusions.size() < 2) {
            continue;
        }
        // The reference is taken afresh for each situation, since the next emplace_back may move
        // the elements and leave an older one dangling.
        Conflict& conflict = conflicts.emplace_back(Conflict{situation, {}});
        for (const Term term : conclusions) {
            conflict.conclusions.push_back({term, base.uses(situation, term)});
        }
    }
    return conflicts;
}

std::string more_than_listed(std::uint64_t more) {
    return more > 0 ? "(+" + std::to_string(more) + " more)" : "";
}

std::string more_places(const Uses& uses) {
    // The unsigned difference cannot wrap: Uses::add raises the count on every call but stops
    // storing places at places_kept. With 8 uses, 5 places are kept and 3 are left over.
    return more_than_listed(uses.count - uses.places.size());
}

namespace {

std::string place_named(const Rule_Base& base, const Rule_Place& place,
                        File_Naming files) {
    return files == File_Naming::by_name
               ? base.place_text(place)
               : std::to_string(place.file + 1) + ":" + std::to_string(place.line);
}

} // namespace

Conflict_Listing conflict_listing(const Rule_Base& base, const Conflict& conflict,
                                  File_Naming files) {
    Conflict_Listing listing{
        "Conflict in " + situation_terms(situation_at(conflict.situation)) + ":", {}};
    for (const Given_Conclusion& given : conflict.conclusions) {
        const std::string said =
            " -> " + std::string(term_text(conclusion, given.term));
        for (const Rule_Place& place : given.uses.places) {
            listing.lines.push_back(place_named(base, place, files) + ": RULE " +
                                    std::to_string(place.number) + said);
        }
        // A conclusion with at most places_kept uses gets no closing line.
        if (const std::string more = more_places(given.uses); !more.empty()) {
            listing.lines.push_back(more + said);
        }
    }
    return listing;
}

std::string places_listed(const Rule_Base& base, const Uses& uses,
                          std::string_view separator) {
    std::string places;
    for (const Rule_Place& place : uses.places) {
        // The separator goes before every place but the first, which is known by the text still
        // being empty.
        places.append(places.empty() ? "" : separator).append(base.place_text(place));
    }
    const std::string more = more_places(uses);
    return more.empty() ? places : places.append(" ").append(more);
}

std::string counts_text(const std::vector<Count>& counts) {
    std::size_t column = 0;
    for (const Count& count : counts) {
        // The values start three characters past the longest label, for the colon and two blanks.
        // A longest label of 32 characters gives column 35.
        column = std::max(column, count.label.size() + std::string_view(":  ").size());
    }
    std::string text;
    for (const Count& count : counts) {
        text.append(count.label).append(":");
        // The 1 is the colon already written. With column 35, the label "Files" gets 29 blanks.
        // The column exceeds every label by at least three, so the subtraction cannot go below
        // zero.
        text.append(column - count.label.size() - 1, ' ')
            .append(count.value)
            .append("\n");
        if (!count.below.empty()) {
            text.append("  ").append(count.below).append("\n");
        }
    }
    return text;
}
