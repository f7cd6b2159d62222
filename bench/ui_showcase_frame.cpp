// A frame of the UIShowcase scene with every page of the UI template open (message box with three
// buttons, text pop-up, rate menu and the rating prompt on top), at 720 x 1280 headless on Mesa:
// median and 99th-percentile frame time, each frame finished on the GPU before the clock stops.
// range(0): samples per pixel. Run with LP_NUM_THREADS=2 for a 2-core machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "framework/motion/KRHelper.h"
#include "framework/ui/UIHandler.h"
#include "framework/ui/UIShowcase.h"
#include "game/GameKinds.h"

namespace {

void UIShowcaseAllPagesFrame(benchmark::State& state) {
    if (!OpenHeadlessFrame(state, int(state.range(0))))
        return;
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    engine::SceneFile::RegisterScenes();
    engine::SceneManager::LoadSceneNow("UIShowcase");
    for (int i = 0; i < 30; ++i)
        engine::Engine::Step(1.0 / 60.0);
    auto* showcase = engine::GameObject::FindObjectOfType<KR::UIShowcase>();
    auto* all = showcase ? KR::KRHelper::FindChildRecursive<engine::ui::Button>(showcase->GetGameObject(),
                                                                                "AllPagesButton")
                         : nullptr;
    if (!all) {
        state.SkipWithError("the UIShowcase scene did not load");
        return;
    }
    all->Press();
    for (int i = 0; i < 120; ++i)
        engine::Engine::Step(1.0 / 60.0);
    if (!KR::UIHandler::I() || KR::UIHandler::I()->ActivedMenus().size() != 4) {
        state.SkipWithError("not every page opened");
        return;
    }
    TimeFrames(state);
    CloseHeadlessFrame();
}

}  // namespace

BENCHMARK(UIShowcaseAllPagesFrame)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);
