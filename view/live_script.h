// The live section's script: the controller evaluated in the browser.
#pragma once

#include <string_view>

/// Inline, with no library: reads the controller from #live-data, evaluates
/// it as engine/evaluation does, operation for operation, in IEEE doubles,
/// and shows each step.
std::string_view live_script();
