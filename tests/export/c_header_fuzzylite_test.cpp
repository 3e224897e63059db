// The C header held to fuzzylite: at every telling point of each controller,
// the function gcc built answers within 1e-9 of Debian's `fuzzylite`
// evaluating the FLL of the same controller, and NaN where it answers nan.
// The test command installs fuzzylite.
#include "c_header_build.h"

#include "export/engine_formats.h"

#include "reference_points.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(C_Header, answers_within_1e_9_of_fuzzylite) {
    const Scratch_Folder folder;
    write_headers(folder.path());
    ASSERT_EQ(build_driver(folder.path(), compilers().front()), "");
    for (const Header_Case& header_case : header_cases()) {
        SCOPED_TRACE(header_case.name);
        const Controller controller = controller_for(header_case);
        const std::vector<Inputs> points = reference_points(controller);
        const std::string fll =
            format_named(engine_formats, "fll")->write.text({controller});

        const std::vector<double> theirs =
            fuzzylite_answers(folder.path(), fll, points);
        const std::vector<double> ours =
            driver_answers(folder.path(), header_case, points);

        ASSERT_EQ(ours.size(), points.size());
        std::size_t differing = 0;
        for (std::size_t at = 0; at < points.size(); ++at) {
            const bool agree = std::isnan(theirs[at])
                                   ? std::isnan(ours[at])
                                   : std::abs(ours[at] - theirs[at]) <= 1e-9;
            if (!agree && ++differing <= 5) {
                ADD_FAILURE() << point_text(points[at]) << ": the header gives "
                              << ours[at] << ", fuzzylite " << theirs[at];
            }
        }
        EXPECT_EQ(differing, 0U);
    }
}

} // namespace
