#pragma once

namespace app {

// Registers "AdsPlayground", and "IngameScene" as a stand-in play scene when the game's own is not
// registered: it says so on the screen, and it drives the ads the way the level flow does (banner,
// interstitial chances, a rewarded video), so the boot and the ads can be seen end to end.
void RegisterPlayPlaceholderIfMissing();

}  // namespace app
