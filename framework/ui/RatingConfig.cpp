/*
 * Reads the two pacing counts from the key-value store, falling back to 2 and 5, and keeps one
 * replaceable callback in a function-local static.
 */
#include "framework/ui/RatingConfig.h"

#include "engine/store/KeyValueStore.h"

namespace KR {
namespace {

std::function<void()>& Ignore() {
    static std::function<void()> ignore;
    return ignore;
}

}  // namespace

int RatingConfig::GetRatingPopUp() {
    return engine::KeyValueStore::GetInt(kRatingPopUp, 2);
}

int RatingConfig::GetPleaseRatePopUp() {
    return engine::KeyValueStore::GetInt(kPleaseRatePopUp, 5);
}

void RatingConfig::SetIgnoreInterstitial(std::function<void()> ignore) {
    Ignore() = std::move(ignore);
}

void RatingConfig::IgnoreNextInterstitial() {
    // Calling an empty std::function throws, hence the test.
    if (Ignore())
        Ignore()();
}

}  // namespace KR
