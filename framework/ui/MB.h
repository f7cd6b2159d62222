#pragma once

namespace KR {

// Message-box button kinds.
enum class MB {
    INVALID = -1,
    YES = 0,
    NO = 1,
    OK = 2,
    CANCEL = 3,
    QUIT = 4,
    CONTINUE = 5,
    RETRY = 6,
    LATER = 7,
    RATE = 8,
    WATCH = 9,
    COUNT = 10
};

// "YES", "INVALID", ...
const char* MBName(MB mb);

}  // namespace KR
