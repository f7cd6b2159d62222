#pragma once

#include <optional>
#include <string>

namespace KR {

// A remote value as a decimal 32-bit integer; the analytics service gives the default text when the
// key is absent. A text that is not such a number is refused with a logged reason (none is returned),
// and the caller keeps what is stored for that key.
std::optional<int> RemoteNumber(const std::string& key, int defaultValue);

// Strict decimal 32-bit integer parsing: optional sign, digits only, no spaces, in range.
bool ParseInt32(const std::string& text, int& out);

}  // namespace KR
