/*
 * Maps each message-box button kind to a string literal, so the returned pointer stays valid for
 * the whole run and must not be freed.
 */
#include "framework/ui/MB.h"

namespace KR {

const char* MBName(MB mb) {
    switch (mb) {
        case MB::INVALID:
            return "INVALID";
        case MB::YES:
            return "YES";
        case MB::NO:
            return "NO";
        case MB::OK:
            return "OK";
        case MB::CANCEL:
            return "CANCEL";
        case MB::QUIT:
            return "QUIT";
        case MB::CONTINUE:
            return "CONTINUE";
        case MB::RETRY:
            return "RETRY";
        case MB::LATER:
            return "LATER";
        case MB::RATE:
            return "RATE";
        case MB::WATCH:
            return "WATCH";
        case MB::COUNT:
            return "COUNT";
    }
    // Reached by values outside the list, such as MB(11).
    return "";
}

}  // namespace KR
