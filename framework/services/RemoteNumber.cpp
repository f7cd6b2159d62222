/*
 * Fetches a remote value as text and accepts it only if it parses as an integer.
 */
#include "framework/services/RemoteNumber.h"

#include <charconv>

#include "engine/core/Log.h"
#include "platform/analytics/Analytics.h"

namespace KR {

bool ParseInt32(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a leading minus but no plus, so the plus is skipped first.
    if (begin != end && *begin == '+')
        ++begin;
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Trailing text and overflow both fail: "12a" stops before the end, and 2147483648 sets an
    // error. out stays untouched.
    if (ec != std::errc() || ptr != end || begin == end)
        return false;
    out = value;
    return true;
}

std::optional<int> RemoteNumber(const std::string& key, int defaultValue) {
    const std::string text =
        platform::analytics::Analytics::GetRemoteConfigsValueAsString(key, std::to_string(defaultValue));
    int value = 0;
    if (ParseInt32(text, value))
        return value;
    engine::Log::System(engine::LogLevel::Warning, "Remote value " + key + " '" + text.substr(0, 40) +
                                                       "' is not a whole number; the stored value stays");
    return std::nullopt;
}

}  // namespace KR
