// Arbitrary bytes as the answer of the remote configuration source: the answer must be taken key by
// key or refused, each value read as a whole number or refused, and the ad pacing values updated from
// whatever was taken, never crashing; the state dump of the values must stay valid JSON text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "framework/services/KRGARemoteCfgs.h"
#include "framework/services/KRRemoteCfgs.h"
#include "framework/services/RemoteNumber.h"
#include "platform/analytics/Analytics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::analytics::Analytics;
    static const std::filesystem::path file = [] {
        engine::Log::SetEchoToStderr(false);
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        return base / ("potwise-fuzz-remote-" + std::to_string(getpid()) + ".json");
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Engine::Reset(0);
    Analytics::ResetForNewRun();
    KR::KRGARemoteCfgs::ResetForNewRun();
    Analytics::SetRemoteConfigSource(file.string());
    Analytics::Initialize();
    // The fetch completes on a frame after the one that started it.
    engine::Engine::Step(1.0 / 60.0);
    engine::Engine::Step(1.0 / 60.0);
    KR::KRGARemoteCfgs::Init();
    KR::KRGARemoteCfgs::UpdateConfigs();
    for (const char* key :
         {KR::KRRemoteCfgs::remoteDefault_ad, KR::KRRemoteCfgs::remoteFirst_ad_seconds,
          KR::KRRemoteCfgs::remoteAd_frequency_seconds, KR::KRRemoteCfgs::remoteFirst_ad_level,
          KR::KRRemoteCfgs::remoteAd_frequency_levels, KR::KRRemoteCfgs::remote_rating_pop_up,
          KR::KRRemoteCfgs::remote_please_rate_pop_up}) {
        (void)KR::RemoteNumber(key, 7);
    }
    (void)Analytics::DumpRemoteConfig().dump();
    return 0;
}
