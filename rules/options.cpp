// The words --keep takes.
#include "rules/options.h"

Complaint take_keep(std::optional<Keep>& keep, const std::string& word) {
    if (keep) {
        return "--keep is given already";
    }
    if (word != "first" && word != "last") {
        return "keep first or last";
    }
    keep = word == "first" ? Keep::first : Keep::last;
    return {};
}
