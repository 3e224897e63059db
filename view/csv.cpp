// One line per sample point, its inputs in rule order and then the answer.
#include "view/csv.h"

#include "console/number_text.h"

std::string csv_text(const Surfaces& surfaces) {
    std::string text = csv_header();
    // About 40 bytes a line, so that the text grows in few steps.
    text.reserve(text.size() + surfaces.values.size() * 40);
    for (std::size_t point = 0; point < surfaces.values.size(); ++point) {
        for (const double input : surfaces.grid.inputs_at(point)) {
            text.append(number_text(input)).append(",");
        }
        text.append(number_text(surfaces.values[point])).append("\n");
    }
    return text;
}
