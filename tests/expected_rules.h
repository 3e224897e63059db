// The rule lines the tests expect, spelled out independently of the writer.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

/// The twelve lines of a batch numbered from `first`, wrapping past the
/// largest 32-bit number as the writer must.
inline std::string expected_batch(std::int32_t first, const std::string& puck_position,
                                  const std::string& possession,
                                  const std::string& desired_position) {
    const char* const scores[] = {"BEH", "TIE", "AHE"};
    const char* const times[] = {"1ST", "2ND", "3RD", "END"};
    std::string batch;
    auto number = static_cast<std::uint32_t>(first);
    for (const char* score : scores) {
        for (const char* time : times) {
            batch.append("RULE ")
                .append(std::to_string(static_cast<std::int32_t>(number++)))
                .append(": IF (Puck_Position IS ")
                .append(puck_position)
                .append(") AND (Possession IS ")
                .append(possession)
                .append(") AND (Game_Score IS ")
                .append(score)
                .append(") AND (Game_Time IS ")
                .append(time)
                .append(") THEN (Desired_Position IS ")
                .append(desired_position)
                .append(");\n");
        }
    }
    return batch;
}

/// The batch that the exporter's tests read: SDEF OWN, NEU, numbered from 0.
inline const std::string sdef_own = expected_batch(0, "SDEF", "OWN", "NEU");

/// One rule line spelled out: `situation` is its four premise terms,
/// separated by blanks ("SDEF OWN BEH 1ST").
inline std::string spelled_rule_line(std::int32_t number, const std::string& situation,
                                     const std::string& desired_position) {
    std::istringstream terms(situation);
    std::string puck;
    std::string possession;
    std::string score;
    std::string time;
    terms >> puck >> possession >> score >> time;
    return "RULE " + std::to_string(number) + ": IF (Puck_Position IS " + puck +
           ") AND (Possession IS " + possession + ") AND (Game_Score IS " + score +
           ") AND (Game_Time IS " + time + ") THEN (Desired_Position IS " +
           desired_position + ");\n";
}
