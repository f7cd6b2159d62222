/*
 * Status codes for an ad slot, with a lookup for their text names.
 */
#pragma once

namespace KR {

enum class AdStatus {
    Invalid = -1,
    Requesting = 0,
    Loaded = 1,
    FailedToLoad = 2,
    Opened = 3,
    Started = 4,
    Closed = 5,
    Shown = 6
};

const char* AdStatusName(AdStatus status);

}  // namespace KR
