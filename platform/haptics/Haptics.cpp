/*
 * Keeps every haptic pulse with its frame number in one static list. Pulse appends to it, Records
 * and Count read it, and the state dump writes it out as its "haptics" section. All of them go
 * through Store, whose first call also ties the list to the engine's reset and to the dump, so
 * that section is registered only once something here has been used.
 */
#include "platform/haptics/Haptics.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"

namespace platform {
namespace {

std::vector<Haptics::Record>& Store() {
    static std::vector<Haptics::Record> records;
    // A static initializer runs once, so the listener and the dump section are registered a single
    // time however often Store is called.
    static bool hooked = [] {
        engine::Engine::AddResetListener([] { records.clear(); });
        engine::StateDump::AddSection("haptics", [] {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const auto& r : records)
                list.push_back({{"pulse", HapticPulseName(r.pulse)}, {"frame", r.frame}});
            return list;
        });
        return true;
    }();
    (void)hooked;
    return records;
}

}  // namespace

const char* HapticPulseName(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light:
            return "light";
        case HapticPulse::Medium:
            return "medium";
        case HapticPulse::Heavy:
            return "heavy";
        case HapticPulse::Selection:
            return "selection";
        case HapticPulse::Success:
            return "success";
        case HapticPulse::Warning:
            return "warning";
        case HapticPulse::Failure:
            return "failure";
        case HapticPulse::Default:
            return "default";
        case HapticPulse::Vibrate:
            return "vibrate";
    }
    return "default";
}

void Haptics::Pulse(HapticPulse pulse) {
    Store().push_back({pulse, engine::Time::FrameCount()});
}

// This is the live list, not a copy: a later Pulse may move its elements and a reset empties it,
// so don't hold on to references into it.
const std::vector<Haptics::Record>& Haptics::Records() {
    return Store();
}

int Haptics::Count(HapticPulse pulse) {
    int n = 0;
    for (const auto& r : Store())
        n += r.pulse == pulse ? 1 : 0;
    return n;
}

void Haptics::ClearRecords() {
    Store().clear();
}

}  // namespace platform
