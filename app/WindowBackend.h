#pragma once

#include <chrono>
#include <memory>

#include "engine/backend/Backend.h"

namespace app {

// The desktop window backend, or none where it cannot be made.
std::unique_ptr<engine::Backend> MakeWindowBackend();
// Sleeps until one frame at the target frame rate has passed since frameStart, showing the
// finished frame first when there is time to sleep.
void PaceFrame(std::chrono::steady_clock::time_point frameStart);

}  // namespace app
