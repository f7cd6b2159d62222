#include "engine/render/RenderPipeline.h"

#include <chrono>
#include <map>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/HeldFrame.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

struct PipelineState {
    // Keyed by (order, id): passes of one order keep the order they were added in.
    std::map<std::pair<int, int>, std::function<void()>> passes;
    // Finds a pass's order from its id, since the map above needs both to erase it.
    std::map<int, int> orderOf;
    int nextId = 1;
    bool installed = false;
    int frames = 0;
    std::function<bool()> filter;
    std::vector<double> frameTimes;
};

// Installed once with the program's graphics device; its passes and frame times outlive the runs.
PipelineState& State() {
    return Runtime::Process<PipelineState>(Runtime::ProcessSlot::Pipeline);
}

}  // namespace

void InstallBuiltInPasses();  // SceneRenderer.cpp

void RenderPipeline::Install() {
    PipelineState& s = State();
    if (s.installed)
        return;
    // Guards against a second hook, which would draw each frame twice.
    s.installed = true;
    Engine::AddHook(FramePhase::Render, [] { RenderFrame(); });
    RenderAssets::RegisterLoaders();
    InstallBuiltInPasses();
}

bool RenderPipeline::IsInstalled() {
    return State().installed;
}

int RenderPipeline::AddPass(int order, std::function<void()> pass) {
    PipelineState& s = State();
    int id = s.nextId++;
    s.passes.emplace(std::make_pair(order, id), std::move(pass));
    s.orderOf[id] = order;
    return id;
}

void RenderPipeline::RemovePass(int id) {
    PipelineState& s = State();
    auto it = s.orderOf.find(id);
    // An unknown or already removed id is ignored.
    if (it == s.orderOf.end())
        return;
    s.passes.erase({it->second, id});
    s.orderOf.erase(it);
}

void RenderPipeline::RenderFrame() {
    if (!GraphicsDevice::IsReady())
        return;
    if (State().filter && !State().filter())
        return;
    const auto start = std::chrono::steady_clock::now();
    GraphicsDevice::BeginFrame();
    // Copy: a pass may add or remove passes.
    auto passes = State().passes;
    for (auto& [key, pass] : passes) {
        RenderTarget::SetActive(nullptr);
        // A frame held on the processor is drawn over there by the UI alone; before anything else
        // draws, it goes into the frame.
        if (key.first != kCanvasPass)
            HeldFrame::PutNow();
        pass();
    }
    RenderTarget::SetActive(nullptr);
    HeldFrame::PutNow();
    GraphicsDevice::EndFrame();
    ++State().frames;
    State().frameTimes.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void RenderPipeline::SetFrameFilter(std::function<bool()> drawThisFrame) {
    State().filter = std::move(drawThisFrame);
}

std::vector<double> RenderPipeline::TakeFrameTimes() {
    std::vector<double> times;
    // Swapping hands over the times in milliseconds and empties the list, which otherwise grows by
    // one entry per drawn frame.
    times.swap(State().frameTimes);
    return times;
}

int RenderPipeline::FramesRendered() {
    return State().frames;
}

}  // namespace engine
