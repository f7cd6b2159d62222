/*
 * Plays, moves, stops and hides an effect made of several particle systems. OnValidate collects
 * the systems under the object once, and Play and Stop then act on that list. While playing, the
 * effect keeps its object at the followed target plus an offset, and it hides the object when the
 * last particle has died. Stop ends emission and lets live particles finish, whereas ResetMe
 * clears them and hides at once. The last test builds the same component from authored fields and
 * clones it.
 */
#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "framework/FrameworkKinds.h"
#include "framework/motion/CombineEffect.h"
#include "tests/engine/core/CoreFixture.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;
using Tesmoor::CombineEffect;

namespace {

// An effect object with two short, non-looping systems (one on a child).
struct Effect {
    GameObject* object;
    CombineEffect* effect;
    ParticleSystem* a;
    ParticleSystem* b;
};

// Emits for 0.2 s at 60 a second, about 12 particles, and each lives exactly 0.3 s, so the system
// is empty about 0.5 s after its start.
ParticleSystem* ShortBurst(GameObject* on) {
    auto* p = on->AddComponent<ParticleSystem>();
    // Off, so that nothing emits until a test starts it.
    p->m_playOnAwake = false;
    p->m_looping = false;
    p->m_duration = 0.2f;
    p->m_rateOverTime = 60.0f;
    p->m_startLifetime = {0.3f, 0.3f};
    return p;
}

Effect MakeEffect() {
    Effect e;
    e.object = GameObject::Create("Fx");
    e.a = ShortBurst(e.object);
    e.b = ShortBurst(e.object->CreateChild("Sparks"));
    e.effect = e.object->AddComponent<CombineEffect>();
    // Comes after both systems exist, because the list is collected a single time. The object's
    // own system is entered before the child's.
    e.effect->OnValidate();
    return e;
}

}  // namespace

class CombineEffectTest : public enginetest::CoreTest {};

TEST_F(CombineEffectTest, EditorCheckCollectsTheSystemsUnderTheObjectOnce) {
    Effect e = MakeEffect();
    ASSERT_EQ(e.effect->m_particles.size(), 2u);
    EXPECT_EQ(e.effect->m_particles[0].Get(), e.a);
    EXPECT_EQ(e.effect->m_particles[1].Get(), e.b);
    EXPECT_FALSE(e.effect->m_validate);
    // Added after m_validate has gone false, so the second OnValidate leaves it out.
    ShortBurst(e.object->CreateChild("Late"));
    e.effect->OnValidate();
    EXPECT_EQ(e.effect->m_particles.size(), 2u) << "the flag makes the collection one-shot";
}

TEST_F(CombineEffectTest, PlayFollowsTheObjectAndASecondPlayKeepsTheFirstPlace) {
    Effect e = MakeEffect();
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition({1, 2, 3});
    // With a target, the first argument is an offset: (1, 2, 3) + (0, 1, 0) gives (1, 3, 3).
    e.effect->Play({0, 1, 0}, target->GetTransform());
    EXPECT_TRUE(e.effect->IsPlaying());
    EXPECT_TRUE(e.a->IsEmitting() && e.b->IsEmitting()) << "every system starts, children too";
    EXPECT_EQ(e.object->GetTransform()->Position(), Vec3(1, 3, 3));

    target->GetTransform()->SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(e.object->GetTransform()->Position(), Vec3(5, 1, 0)) << "follows while playing";

    GameObject* other = GameObject::Create("Other");
    // Ignored as a whole, since the effect is already playing: neither target nor offset changes.
    e.effect->Play({9, 9, 9}, other->GetTransform());
    EXPECT_EQ(e.effect->m_followObj.Get(), target->GetTransform());
    EXPECT_EQ(e.effect->m_offsetPos, Vec3(0, 1, 0));

    // Needed before the next Play, which would otherwise be ignored like the one above.
    e.effect->Stop();
    e.effect->Play({7, 0, 0});
    EXPECT_EQ(e.effect->m_followObj.Get(), nullptr);
    EXPECT_EQ(e.object->GetTransform()->Position(), Vec3(7, 0, 0))
        << "without a followed object pos is world";
}

TEST_F(CombineEffectTest, PlainPlayStaysWhereTheEffectStands) {
    Effect e = MakeEffect();
    e.object->GetTransform()->SetPosition({4, 4, 4});
    e.object->SetActive(false);
    e.effect->Play();
    EXPECT_TRUE(e.object->ActiveSelf()) << "playing shows the effect";
    EXPECT_EQ(e.object->GetTransform()->Position(), Vec3(4, 4, 4));
    EXPECT_EQ(e.effect->m_offsetPos, Vec3(0.0f));
}

TEST_F(CombineEffectTest, StopWithoutResetIsIgnoredWhenNotPlayingAndResetStopsAnyway) {
    Effect e = MakeEffect();
    // The system emits but the effect does not count itself as playing. Stop(false) goes by the
    // effect's own state and does nothing, while Stop(true) stops the systems regardless.
    e.a->Play(false);  // started by hand, not through the effect
    e.effect->Stop(false);
    EXPECT_TRUE(e.a->IsEmitting());
    e.effect->Stop(true);
    EXPECT_FALSE(e.a->IsEmitting());

    e.effect->Play();
    Frames(2);
    e.effect->Stop();
    EXPECT_FALSE(e.effect->IsPlaying());
    EXPECT_FALSE(e.a->IsEmitting() || e.b->IsEmitting());
    EXPECT_TRUE(e.effect->IsAnyParticlePlaying()) << "live particles finish their lives";
    EXPECT_GT(e.a->ParticleCount(), 0);
}

TEST_F(CombineEffectTest, HidesItselfOnceEveryParticleHasDiedEvenWithoutStop) {
    Effect e = MakeEffect();
    // Stop is never called here, so the effect has to notice by itself that emission is over and
    // no particle is left.
    e.effect->Play();
    Frames(5);
    EXPECT_TRUE(e.object->ActiveSelf());
    // 0.2 s of emission, 0.3 s lifetimes: all gone after half a second.
    Frames(40);
    EXPECT_FALSE(e.object->ActiveSelf());
    EXPECT_FALSE(e.effect->IsPlaying());
    EXPECT_EQ(e.a->ParticleCount() + e.b->ParticleCount(), 0);
}

TEST_F(CombineEffectTest, ResetClearsTheParticlesAndHides) {
    Effect e = MakeEffect();
    GameObject* target = GameObject::Create("Target");
    e.effect->Play({0, 0, 0}, target->GetTransform());
    Frames(3);
    e.effect->ResetMe();
    EXPECT_FALSE(e.object->ActiveSelf());
    EXPECT_EQ(e.effect->m_followObj.Get(), nullptr);
    EXPECT_EQ(e.a->ParticleCount() + e.b->ParticleCount(), 0);
}

TEST_F(CombineEffectTest, AuthoredAsAKindAndClonedWithItsOwnSystems) {
    // The kinds must be registered before Make can find "CombineEffect" by its name.
    KR::RegisterFrameworkKinds();
    // Held by the unique_ptr and kept until the end of the test, so the prefab is alive while it
    // is cloned and compared.
    std::unique_ptr<GameObject> prefab = GameObject::CreateDetached("Fx");
    GameObject* child = prefab->CreateChild("Sparks");
    ShortBurst(child);
    auto* fx = static_cast<CombineEffect*>(engine::ComponentRegistry::Make("CombineEffect", *prefab));
    nlohmann::json fields = {{"m_particles", {"Sparks"}}, {"m_offsetPos", {0, 2, 0}}, {"m_validate", false}};
    // Turns an authored name into an object below the prefab. An unknown name gives null.
    engine::FieldReader reader(fields, [&](const std::string& n) -> GameObject* {
        engine::Transform* t = prefab->GetTransform()->Find(n);
        return t ? t->GetGameObject() : nullptr;
    });
    engine::ComponentRegistry::ApplyFields("CombineEffect", *fx, reader);
    ASSERT_TRUE(reader.Ok()) << reader.Errors().front();

    GameObject* copy = GameObject::Instantiate(prefab.get());
    auto* cfx = copy->GetComponent<CombineEffect>();
    ASSERT_EQ(cfx->m_particles.size(), 1u);
    // The reference must lead to the copy's own child. If it still led to the prefab's, playing
    // the copy would drive the wrong system.
    EXPECT_EQ(cfx->m_particles[0].Get(), copy->GetChild(0)->GetComponent<ParticleSystem>());
    // Index 1 is the y of the authored offset (0, 2, 0).
    EXPECT_EQ(engine::ComponentRegistry::WriteFields(*cfx)["m_offsetPos"][1], 2.0);
}
