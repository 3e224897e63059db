// Listing names as a sentence does.
#include "console/listing.h"

// Chooses the separator before appending each name, testing for the first name first, so one name
// stands alone and no names give an empty string.
std::string listed(const std::vector<std::string_view>& names,
                   std::string_view last_joint, std::string_view joint) {
    std::string list;
    for (std::size_t index = 0; index < names.size(); ++index) {
        list.append(index == 0                 ? ""
                    : index + 1 < names.size() ? joint
                                               : last_joint)
            .append(names[index]);
    }
    return list;
}
