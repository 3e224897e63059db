// The passes and sessions of the tests' rule bases.
#include "writer_sessions.h"

#include "expected_rules.h"
#include "rules/situation.h"

namespace {

// The cast accepts whatever number it is given, so `code` has to be a menu code of `variable`. The
// bases here count these from 1.
std::string name_of(Variable variable, int code) {
    return std::string(
        term_text(variable, term_of(variable, static_cast<Term_Code>(code))));
}

} // namespace

std::vector<Pass> whole_base() {
    std::vector<Pass> passes;
    for (int puck = 1; puck <= 7; ++puck) {
        for (int possession = 1; possession <= 3; ++possession) {
            // For one possession the seven puck positions give seven different remainders, so each
            // conclusion comes up once per possession. Puck 1 with possession 1 gives 1 + 3 % 7 =
            // 4, and puck 4 with possession 2 gives 1 + 8 % 7 = 2.
            passes.push_back({puck, possession, 1 + (puck + 2 * possession) % 7});
        }
    }
    // Repeats {1, 1, 4}, so its situations get the same conclusion twice without a conflict.
    passes.push_back(passes.front());
    // The loop gave puck 4 with possession 2 the conclusion 2, so 1 contradicts it.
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
        // The last answer is "y" while another pass follows and "n" after the final one, so a
        // single pass {1, 1, 1} gives "rules.txt", "1 1 1", "n", "n", each on its own line. No
        // passes give an empty session.
        session += "rules.txt\n" + std::to_string(pass.puck) + " " +
                   std::to_string(pass.possession) + " " +
                   std::to_string(pass.desired) + "\nn\n" +
                   (index + 1 < passes.size() ? "y\n" : "n\n");
    }
    return session;
}

std::string rule_file_of(const std::vector<Pass>& passes) {
    std::string text;
    std::int32_t number = 0;
    for (const Pass& pass : passes) {
        text += expected_batch(number, name_of(Variable::Puck_Position, pass.puck),
                               name_of(Variable::Possession, pass.possession),
                               name_of(conclusion, pass.desired));
        // A pass takes up twelve rule numbers, so the second starts at 12. rule_base_of counts its
        // rules one by one instead, and the two agree only while the score and time terms make
        // twelve pairs.
        number += 12;
    }
    return text;
}

Rule_Base rule_base_of(const std::vector<Pass>& passes) {
    Rule_Base base;
    base.add_file("rules.txt");
    // Runs on across passes, as they all go into one file. Lines count from 1 and rule numbers
    // from 0, hence the `line - 1` below.
    std::uint64_t line = 0;
    for (const Pass& pass : passes) {
        for (const Term score : Terms_Of(Variable::Game_Score)) {
            for (const Term time : Terms_Of(Variable::Game_Time)) {
                const Situation situation = {
                    term_of(Variable::Puck_Position, static_cast<Term_Code>(pass.puck)),
                    term_of(Variable::Possession,
                            static_cast<Term_Code>(pass.possession)),
                    score, time};
                const Term desired =
                    term_of(conclusion, static_cast<Term_Code>(pass.desired));
                ++line;
                // The 0 is the index of the one file added above, which gives this place its
                // label.
                base.add(
                    rule_for(static_cast<std::int32_t>(line - 1), situation, desired),
                    {0, line, static_cast<std::int32_t>(line - 1)});
            }
        }
    }
    return base;
}
