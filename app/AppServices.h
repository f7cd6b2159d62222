#pragma once

#include "app/RunOptions.h"

namespace app {

// The phone services of a run: a fresh ad network, analytics with the remote values' source, the
// values --store writes, and the state dump's "ads", "analytics", "remoteConfig" and "boot" sections.
// Called once the store is open and before the first scene loads.
void StartServices(const RunOptions& options, bool headless);

}  // namespace app
