// The passes and sessions of the tests' rule bases.
#include "writer_sessions.h"

std::vector<Pass> whole_base() {
    std::vector<Pass> passes;
    for (int puck = 1; puck <= 7; ++puck) {
        for (int possession = 1; possession <= 3; ++possession) {
            passes.push_back({puck, possession, 1 + (puck + 2 * possession) % 7});
        }
    }
    passes.push_back(passes.front());
    passes.push_back({4, 2, 1});
    return passes;
}

std::vector<Pass> partial_base() {
    return {{1, 1, 1}, {7, 3, 7}, {4, 2, 4}, {2, 1, 6}};
}

std::string session_for(const std::vector<Pass>& passes) {
    std::string session;
    for (std::size_t index = 0; index < passes.size(); ++index) {
        const Pass& pass = passes[index];
        session += "rules.txt\n" + std::to_string(pass.puck) + " " +
                   std::to_string(pass.possession) + " " +
                   std::to_string(pass.desired) + "\nn\n" +
                   (index + 1 < passes.size() ? "y\n" : "n\n");
    }
    return session;
}
