#pragma once

namespace KR {

// The start-up, game-manager and purchases kinds that scene files name.
void RegisterBootKinds();

}  // namespace KR
