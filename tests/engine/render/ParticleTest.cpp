/*
 * Steps the engine by sixtieths of a second and checks particle systems through their counts,
 * positions and drawn pixels. MakeBurst supplies a system that stays idle until Play, and each
 * test changes only the fields it needs before playing it. Expected values follow from elapsed
 * time, so the emission length, the lifetimes and the number of steps have to be changed together.
 * The pixel tests also need a camera, and read the frame after a step has drawn it.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using rendertest::At;
using rendertest::GLTest;

namespace {

// Thirty particles at time 0 and no steady rate, in one cycle of 0.2 s. Lifetime and size have
// equal ends, so all particles share them; speed alone is given a real range. With a parent the
// object becomes its child, which is what the Play and Stop test relies on.
ParticleSystem* MakeBurst(GameObject* parent = nullptr) {
    GameObject* o = parent ? parent->CreateChild("Puff") : GameObject::Create("Puff");
    auto* p = o->AddComponent<ParticleSystem>();
    p->m_playOnAwake = false;
    p->m_looping = false;
    p->m_duration = 0.2f;
    p->m_rateOverTime = 0.0f;
    p->m_bursts = {{0.0f, 30}};
    p->m_startLifetime = {0.5f, 0.5f};
    p->m_startSpeed = {0.5f, 1.0f};
    p->m_startSize = {0.6f, 0.6f};
    p->m_startColor = Vec4(1, 0.8f, 0.2f, 1);
    p->m_startColorMax = p->m_startColor;
    return p;
}

// Takes whole steps until their sum reaches the request, so the engine may run up to about one
// step longer; tests leave room for that.
void RunFor(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f)
        Engine::Step(1.0 / 60.0);
}

}  // namespace

TEST_F(GLTest, ParticlesEmitShowAndDie) {
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -4});
    cam->AddComponent<Camera>()->m_backgroundColor = Vec4(0, 0, 0, 1);
    ParticleSystem* puff = MakeBurst();
    puff->SetTexture(std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255}));
    EXPECT_FALSE(puff->IsPlaying());

    puff->Play();
    Engine::Step(1.0 / 60.0);
    EXPECT_EQ(puff->ParticleCount(), 30);
    EXPECT_TRUE(puff->IsPlaying());
    auto pixels = GraphicsDevice::ReadPixels();
    rendertest::SaveForInspection("particles", pixels, kWidth, kHeight);
    // The tint has blue at 0.2, about 51 of 255, so a lit centre is strong in red and weak in
    // blue.
    auto c = At(pixels, kWidth, kHeight, kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 200) << c;
    EXPECT_LT(c.b, 120) << c;

    // The burst cycle ends (no more emission) while the particles still live, then they die.
    RunFor(0.3f);
    // About 0.32 s after Play: past the 0.2 s cycle, short of the 0.5 s lifetime.
    EXPECT_FALSE(puff->IsEmitting());
    EXPECT_TRUE(puff->IsPlaying());
    RunFor(0.3f);
    // Now about 0.62 s, past every particle's lifetime.
    EXPECT_EQ(puff->ParticleCount(), 0);
    EXPECT_FALSE(puff->IsPlaying());
    EXPECT_EQ(At(GraphicsDevice::ReadPixels(), kWidth, kHeight, kWidth / 2, kHeight / 2).r, 0);
}

// Lifetimes of 5 s outlast the 1 s run, so nothing dies and the count equals the births. With zero
// start speed, gravity alone moves the particles.
TEST_F(GLTest, ParticleOverLifeGravityAndRate) {
    ParticleSystem* p = MakeBurst();
    p->m_bursts.clear();
    p->m_looping = true;
    p->m_rateOverTime = 60.0f;
    p->m_startSpeed = {0, 0};
    p->m_gravityModifier = 1.0f;
    p->m_startLifetime = {5, 5};
    p->Play();
    RunFor(1.0f);
    // About 60 a second; the first born has fallen about g t^2 / 2.
    EXPECT_NEAR(p->ParticleCount(), 60, 2);
    float lowest = 0.0f;
    for (const auto& q : p->Particles())
        lowest = std::min(lowest, p->WorldPosition(q).y);
    // A fall of 1 s gives 4.905; a particle born one frame later has fallen about 4.74, still
    // within the tolerance.
    EXPECT_NEAR(lowest, -0.5f * 9.81f, 0.3f);
}

// Both systems loop, so emission ends only because Stop is called, not because a cycle ran out.
TEST_F(GLTest, PlayStopAndClearReachTheChildren) {
    ParticleSystem* parent = MakeBurst();
    parent->m_looping = true;
    ParticleSystem* child = MakeBurst(parent->GetGameObject());
    child->m_looping = true;
    parent->Play();
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(child->IsEmitting());
    EXPECT_GT(child->ParticleCount(), 0);

    // Stop: emission ends at once, live particles finish.
    parent->Stop();
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_TRUE(child->IsPlaying());
    parent->Clear();
    // Clear on the parent removes the child's live particles too; with emission already stopped,
    // nothing keeps either system playing.
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_FALSE(parent->IsPlaying());

    // Without children, only this one.
    parent->Play(false);
    EXPECT_TRUE(parent->IsEmitting());
    EXPECT_FALSE(child->IsEmitting());
}

// Each system draws from a seed of its own, taken from the run's seed: the same run seed repeats the
// effect exactly, another run seed changes it, and two systems of one run differ.
TEST_F(GLTest, ParticleSeedsFollowTheRunSeed) {
    // Returns copies of the positions, one list per system in order of creation, because the next
    // call resets the engine and the system pointers must not be used after that.
    auto positions = [](uint32_t runSeed, int systems) {
        Engine::Reset(runSeed);
        std::vector<ParticleSystem*> made;
        for (int i = 0; i < systems; ++i) {
            made.push_back(MakeBurst());
            made.back()->Play();
        }
        // 0.1 s is well inside the 0.5 s lifetime, so all 30 particles can be compared.
        RunFor(0.1f);
        std::vector<std::vector<Vec3>> out;
        for (ParticleSystem* p : made) {
            out.emplace_back();
            for (const auto& q : p->Particles())
                out.back().push_back(q.position);
        }
        return out;
    };
    const auto first = positions(1, 2);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(first[0].size(), 30u) << "the burst is alive";
    // Positions are compared exactly, without tolerance: a repeated run must match to the last
    // bit.
    EXPECT_EQ(first, positions(1, 2)) << "the same run seed repeats";
    EXPECT_NE(first[0], positions(2, 1)[0]) << "another run seed changes the effect";
    EXPECT_NE(first[0], first[1]) << "two systems of one run do not draw the same sequence";
}

// Particles with a round texture are drawn through its outline and leave the pixels their whole
// squares would.
TEST_F(GLTest, RoundParticlesShowAsDrawnWhole) {
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -4});
    cam->AddComponent<Camera>()->m_backgroundColor = Vec4(0, 0, 0, 1);
    auto dot = [](bool cornersShow) {
        auto t = std::make_shared<Texture2D>(32, 32, Color32{255, 255, 255, 0});
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Distance from the texture's middle to the texel's centre. Alpha is full up to 11
                // texels and zero from 12; at 11.5 it is 127.
                const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
                t->SetPixel(x, y,
                            {255, 200, 80, static_cast<uint8_t>(255.0f * std::clamp(12.0f - d, 0.0f, 1.0f))});
            }
        if (cornersShow) {  // too faint to see, enough for the whole square to be drawn
            for (int x : {0, 31})
                for (int y : {0, 31})
                    t->SetPixel(x, y, {255, 200, 80, 1});
        }
        return t;
    };
    ParticleSystem* puff = MakeBurst();
    // Long enough that no particle dies between the two frames compared.
    puff->m_startLifetime = {10.0f, 10.0f};
    puff->m_startSize = {1.2f, 1.2f};
    puff->m_bursts = {{0.0f, 4}};
    puff->SetTexture(dot(false));
    puff->Play();
    Engine::Step(1.0 / 60.0);
    const auto outlined = GraphicsDevice::ReadPixels();
    puff->SetTexture(dot(true));
    Engine::Step(0.0);  // the same particles where they were
    const auto whole = GraphicsDevice::ReadPixels();
    int worst = 0, lit = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        // Compares every channel of every pixel, while lit counts a pixel once, by its red byte.
        worst = std::max(worst, std::abs(int(whole[i]) - int(outlined[i])));
        lit += i % 4 == 0 && outlined[i] > 128;
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(lit, 200) << "the particles are there to see";
}
