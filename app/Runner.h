#pragma once

#include "app/RunOptions.h"

namespace app {

// Runs the game (or the scene asked for) with a window or headless, and returns the exit code.
int Run(const RunOptions& options);

}  // namespace app
