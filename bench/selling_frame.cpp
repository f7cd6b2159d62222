// The selling screen from its prefab at 720 x 1280 headless on Mesa while an accepted price of about
// 300 coins flies into the counter: median and 99th-percentile frame time, each frame finished on
// the GPU before the clock stops. range(0): samples per pixel (0: the
// device's default, on llvmpipe one sample and the edge filter; 1: no smoothing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameKinds.h"
#include "game/level/UserData.h"
#include "game/screens/UIOffer.h"

namespace {

void SellingFrame(benchmark::State& state) {
    if (!OpenHeadlessFrame(state, int(state.range(0))))
        return;
    Potwise::RegisterGameKinds();
    engine::SceneFile::RegisterWithResources();
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->m_isMain = true;
    auto prefab = engine::Resources::Load<engine::Prefab>("Screens/Offer");
    if (!prefab) {
        state.SkipWithError("the selling screen's prefab is missing");
        return;
    }
    auto* offer = engine::GameObject::Instantiate(prefab->Root())->GetComponent<Potwise::UIOffer>();
    auto sell = [&] {
        offer->ShowCost(160);
        offer->NextOffer();
        offer->OnBestOfferRewaredCallback(true);  // the best offer, about 300 coins
    };
    sell();
    for (int i = 0; i < 10; ++i)
        engine::Engine::Step(1.0 / 60.0);
    TimeFrames(state, [&] {
        if (offer->m_collectedCoins.empty())
            sell();
    });
    CloseHeadlessFrame();
}

}  // namespace

BENCHMARK(SellingFrame)->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);
