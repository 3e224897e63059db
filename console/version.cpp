// The version comes from the build's project version, set in one place.
#include "console/version.h"

std::string_view suite_version() {
    return RULE_WRITER_VERSION;
}
