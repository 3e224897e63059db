// The rule lines the tests expect, spelled out independently of the writer.
#pragma once

#include <cstdint>
#include <string>

/// The twelve lines of a batch numbered from `first`, wrapping past the
/// largest 32-bit number as the writer must.
inline std::string expected_batch(std::int32_t first, const std::string& puck_position,
                                  const std::string& possession,
                                  const std::string& desired_position) {
    const char* const scores[] = {"BEH", "TIE", "AHE"};
    const char* const times[] = {"1ST", "2ND", "3RD", "END"};
    std::string batch;
    std::uint32_t number = static_cast<std::uint32_t>(first);
    for (const char* score : scores) {
        for (const char* time : times) {
            batch += "RULE " + std::to_string(static_cast<std::int32_t>(number++)) +
                     ": IF (Puck_Position IS " + puck_position +
                     ") AND (Possession IS " + possession + ") AND (Game_Score IS " +
                     score + ") AND (Game_Time IS " + time +
                     ") THEN (Desired_Position IS " + desired_position + ");\n";
        }
    }
    return batch;
}
