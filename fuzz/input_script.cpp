// Arbitrary text as an input script: it must be refused with a line number or parsed, and feeding
// the parsed events frame by frame (taps included) must never crash or fail to terminate.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Frame times from 1/1000 s to 1 s, picked by the text's length.
    const double frameSeconds = 1.0 / static_cast<double>(1 + size % 1000);
    engine::InputScript script;
    std::string error;
    if (!script.Parse(text, frameSeconds, error)) {
        if (error.rfind("input script line ", 0) != 0)
            std::abort();  // every refusal names its line
        return 0;
    }
    // Names that begin with a capital letter exist; the others do not.
    script.SetTapResolver([](const std::string& name) -> std::optional<engine::Vec2> {
        if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
            return engine::Vec2(static_cast<float>(name.size()), 100.0f);
        return std::nullopt;
    });
    // Every frame with events, up to a bound that keeps one input quick.
    const int last = std::min(script.LastFrame(), 3000);
    for (int frame = 1; frame <= last; ++frame) {
        if (!script.Feed(frame, error))
            break;
        engine::Input::BeginFrame();
        const engine::Vec3 p = engine::Input::MousePosition();
        if (!(std::abs(p.x) <= engine::InputScript::kMaxCoordinate) ||
            !(std::abs(p.y) <= engine::InputScript::kMaxCoordinate)) {
            std::abort();  // positions stay inside what the format allows
        }
    }
    engine::Input::Reset();
    return 0;
}
