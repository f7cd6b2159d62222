// One 720 x 1280 headless frame on Mesa's software rasterizer: a lit, textured, turning mesh under a
// key light and a point light, with a particle effect in front. Reports the median and the 99th
// percentile of the frame time (the frame is finished on the GPU before the clock stops).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"

namespace {

using namespace engine;

std::shared_ptr<Texture2D> Checker(int size) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            t->SetPixel(x, y, light ? Color32{220, 150, 100, 255} : Color32{170, 90, 60, 255});
        }
    return t;
}

std::shared_ptr<Texture2D> SoftDot(int size) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f, 0.0f, 1.0f);
            t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
        }
    return t;
}

void BuildScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 1.0f, -6});
    cam->GetTransform()->LookAt({0, 0, 0});
    cam->AddComponent<Camera>()->m_isMain = true;

    GameObject* key = GameObject::Create("Key");
    key->GetTransform()->SetEulerAngles({40, -30, 0});
    key->AddComponent<Light>()->m_intensity = 1.1f;

    GameObject* lamp = GameObject::Create("Lamp");
    lamp->GetTransform()->SetPosition({1.5f, 1, -1.5f});
    auto* point = lamp->AddComponent<Light>();
    point->m_type = LightType::Point;
    point->m_color = Vec4(1, 0.7f, 0.4f, 1);
    point->m_intensity = 1.5f;
    point->m_range = 5;

    GameObject* pot = GameObject::Create("Pot");
    pot->AddComponent<MeshFilter>()->m_mesh = Mesh::Sphere(1.6f, 64, 48);
    auto material = std::make_shared<Material>("Potwise/Lit");
    material->SetMainTexture(Checker(512));
    material->SetFloat("_Glossiness", 0.4f);
    pot->AddComponent<MeshRenderer>()->SetSharedMaterial(material);

    GameObject* dust = GameObject::Create("Dust");
    dust->GetTransform()->SetPosition({0, -1.2f, -1.8f});
    dust->GetTransform()->SetEulerAngles({-90, 0, 0});
    auto* particles = dust->AddComponent<ParticleSystem>();
    particles->m_rateOverTime = 120;
    particles->m_startLifetime = {1.0f, 1.6f};
    particles->m_startSpeed = {0.8f, 1.6f};
    particles->m_startSize = {0.15f, 0.4f};
    particles->m_gravityModifier = 0.2f;
    particles->m_colorOverLifetimeEnd = Vec4(1, 1, 1, 0);
    particles->SetTexture(SoftDot(32));
}

// range(0): samples per pixel of the frame; 0 keeps the default (on llvmpipe one sample and the edge
// filter), 1 shows the frame without any smoothing.
void RenderFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    if (state.range(0) > 0)
        Settings::Override("renderSamples", std::to_string(state.range(0)));
    if (!GraphicsDevice::InitHeadless(720, 1280)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Engine::Reset(1);
    RenderPipeline::Install();
    BuildScene();
    // Warm up: shaders, textures and buffers made, particles up to their steady count.
    for (int i = 0; i < 120; ++i)
        Engine::Step(1.0 / 60.0);
    GraphicsDevice::Finish();

    Transform* pot = GameObject::Find("Pot")->GetTransform();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pot->Rotate(Vec3(0, 1.5f, 0));
        Engine::Step(1.0 / 60.0);
        GraphicsDevice::Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrameTimes(state, ms);
    state.counters["draw_calls"] = SceneRenderer::LastDrawCalls();
    Engine::Reset(1);
    GraphicsDevice::Shutdown();
    Settings::ClearOverrides();
}

}  // namespace

BENCHMARK(RenderFrame)->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);
