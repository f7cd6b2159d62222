/*
 * Resets the ad, loader and analytics state for a new run, writes the requested values into the
 * store and registers four state dump sections. A hook at the start of frames polls the open
 * scenes into a static boot record, and the boot section reads that same record when a dump is
 * made. StartServices empties the record each time, so one run's scenes do not show up in the
 * next.
 */
#include "app/AppServices.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"
#include "engine/store/KeyValueStore.h"
#include "framework/ads/KRAdsGARemoteCfgs.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/services/KRGARemoteCfgs.h"
#include "framework/services/KRGameLoader.h"
#include "platform/ads/MobileAds.h"
#include "platform/analytics/Analytics.h"

namespace app {
namespace {

// Every scene in the order it opened, with the first frame it was open in.
struct BootRecord {
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    std::set<int> seen;  // scene handles: every opened scene gets a new one
    int hook = 0;
};

BootRecord& Boot() {
    static BootRecord record;
    return record;
}

// Polls the scene list, so a scene that opens and closes between two polls leaves no entry.
void NoteOpenScenes() {
    BootRecord& boot = Boot();
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
        engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
        // insert reports true only for a new handle, so a scene open for 100 frames is listed
        // once, with the frame of its first poll.
        if (boot.seen.insert(scene->Handle()).second)
            boot.scenes.push_back({{"scene", scene->Name()}, {"frame", engine::Time::FrameCount()}});
    }
}

void WriteStores(const RunOptions& o) {
    for (const RunOptions::StoredValue& v : o.stores) {
        if (v.isText)
            engine::KeyValueStore::SetString(v.key, v.textValue);
        else
            engine::KeyValueStore::SetInt(v.key, v.intValue);
    }
}

}  // namespace

void StartServices(const RunOptions& o, bool headless) {
    engine::Log::SetEnabled(true);
    // Applied only when the setting is absent, so a value given with --set, which Run applies
    // earlier, stays.
    if (headless && !engine::Settings::Has("ads.autoClose"))
        engine::Settings::Override("ads.autoClose", "1");
    platform::ads::MobileAds::ResetForNewRun();
    KR::KRGARemoteCfgs::ResetForNewRun();
    KR::KRAdsGARemoteCfgs::ResetForNewRun();
    KR::KRGameLoader::ResetForNewRun();
    platform::analytics::Analytics::ResetForNewRun();
    platform::analytics::Analytics::SetRemoteConfigSource(o.remoteConfig);

    WriteStores(o);

    BootRecord& boot = Boot();
    boot.scenes = nlohmann::ordered_json::array();
    // Cleared together with the list: a handle left here would keep its scene out of the new one.
    boot.seen.clear();
    if (!boot.hook)
        boot.hook = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [] { NoteOpenScenes(); });

    engine::StateDump::AddSection("ads", [] { return KR::KRAdsHandler::DumpState(); });
    engine::StateDump::AddSection("analytics", [] { return platform::analytics::Analytics::DumpEvents(); });
    engine::StateDump::AddSection("remoteConfig",
                                  [] { return platform::analytics::Analytics::DumpRemoteConfig(); });
    engine::StateDump::AddSection("boot", [] { return Boot().scenes; });
}

}  // namespace app
