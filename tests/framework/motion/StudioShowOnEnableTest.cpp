/*
 * Runs the small show-on-enable effects (slide, pop, flip) and the shake by stepping frames and
 * reading the transform. The effects are components that start when their object becomes active,
 * so most tests build the object inactive, set the fields and then switch it on. KRShake is a
 * plain object instead, and its owner has to ask it for a scale each frame. Frame counts stand for
 * time at 60 frames per second.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/motion/KRShake.h"
#include "framework/motion/KRShowOnEnable.h"
#include "tests/engine/core/CoreFixture.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class StudioShowOnEnableTest : public enginetest::CoreTest {
  protected:
    // One test stops the game clock, so the scale is put back before the base class tears the
    // world down.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        CoreTest::TearDown();
    }
    template <class T>
    static T* Hidden(GameObject** object) {
        *object = GameObject::Create("Object");
        (*object)->SetActive(false);
        // Adding the component to an inactive object holds back its enabling, which leaves the
        // caller room to set fields before SetActive(true) starts the effect.
        return (*object)->AddComponent<T>();
    }
};

TEST_F(StudioShowOnEnableTest, KRMovOnEnableRunsItsDelayTwoAndAHalfTimesFaster) {
    GameObject* o = nullptr;
    auto* mov = Hidden<KRMovOnEnable>(&o);
    mov->m_delayTimer = 1.0f;
    mov->m_offsetOut = {0, 50, 0};
    o->SetActive(true);
    // A delay of 1 s run 2.5 times faster lasts 1 / 2.5 = 0.4 s, which is 24 frames of 1/60 s.
    Frames(24);  // 0.4 s: the timer reaches 0 on this frame, the slide starts on the next
    EXPECT_EQ(o->GetTransform()->LocalPosition().y, 50.0f);
    Frames(2);
    EXPECT_LT(o->GetTransform()->LocalPosition().y, 50.0f) << "sliding after 0.4 s, not 1 s";
    mov->SetOut();
    Frames(600);
    // Sliding out ends with the object switching itself off, so the effect can be started again by
    // enabling it.
    EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(StudioShowOnEnableTest, KRUIMovOnEnableTakesTheNewOffsetFromTheNextFrame) {
    GameObject* o = nullptr;
    auto* mov = Hidden<KRUIMovOnEnable>(&o);
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition({10, 20});
    mov->m_offsetOut = {300, 0};
    // The offset passed in is not used for the first placement. That is 10 + 300 = 310 on x from
    // the field; the slide then ends at 20 + 100 = 120 on y from the argument.
    mov->Activate({0, 100});
    EXPECT_EQ(mov->m_orgPos, Vec2(10, 20));
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(310, 20)) << "shown at the old offset first";
    Frames(600);  // smoothing time 1 s
    EXPECT_NEAR(rect->AnchoredPosition().x, 10.0f, 0.01f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 120.0f, 0.01f) << "then at the new one";
}

TEST_F(StudioShowOnEnableTest, KRScaleOnEnableIgnoreTimeScaleKeepsPoppingWhilePaused) {
    GameObject* o = nullptr;
    auto* pop = Hidden<KRScaleOnEnableIgnoreTimeScale>(&o);
    // The clock is stopped before the object is enabled, so every bit of movement comes from steps
    // that ignore the time scale.
    engine::Time::SetTimeScale(0.0f);
    o->SetActive(true);
    EXPECT_EQ(o->GetTransform()->LocalScale(), Vec3(0.0f));
    float lo = 1.0f, hi = 1.0f;
    for (int i = 0; i < 17; ++i) {  // one fixed step (0.02 s) per frame: 1/3 s of steps
        Frames(1);
        lo = std::min(lo, o->GetTransform()->LocalScale().x);
        hi = std::max(hi, o->GetTransform()->LocalScale().x);
    }
    EXPECT_LT(lo, 0.9f);
    EXPECT_GT(hi, 1.1f) << "a wobble around the rest scale";
    Frames(1);
    EXPECT_NEAR(o->GetTransform()->LocalScale().x, 1.0f, 1e-5f) << "settled";
    // The loop ran 17 frames and one more followed: 18 steps of 0.02 s make 0.36 s.
    EXPECT_NEAR(pop->m_timer, 18 * 0.02f, 1e-4f);

    GameObject* p = nullptr;
    Hidden<KRScaleOnEnable>(&p);
    p->SetActive(true);
    Frames(30);
    // The time scale is still 0 here, so the ordinary version stays small after 30 frames while
    // the other finished in 18.
    EXPECT_LT(p->GetTransform()->LocalScale().x, 0.8f) << "the plain pop stands still with the game's clock";
}

TEST_F(StudioShowOnEnableTest, KRRotateOnEnableFlipsInOverFourTenthsOfASecond) {
    GameObject* o = nullptr;
    Hidden<KRRotateOnEnable>(&o);
    o->SetActive(true);
    EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().x, 90.0f, 1e-3f);
    EXPECT_EQ(o->GetTransform()->LocalScale(), Vec3(0.0f));
    Frames(13);  // 0.2 s
    // An even turn from 90 degrees takes 24 frames, or 3.75 degrees a frame, and stands at 45
    // after 0.2 s. The margin of 4 allows about one frame either way.
    EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().x, 45.0f, 4.0f);
    // The scale is already full halfway through the turn, so it does not follow the angle.
    EXPECT_EQ(o->GetTransform()->LocalScale(), Vec3(1.0f));
    // 13 + 12 = 25 frames, one more than the 24 that fill 0.4 s.
    Frames(12);
    EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(StudioShowOnEnableTest, KRShakeWidensAndFlattensThenSettlesAfterASecond) {
    KRShake shake;
    EXPECT_EQ(shake.OnUpdate(), Vec3(1.0f)) << "at rest before Shake";
    shake.Shake(1.0f);
    float widest = 1.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        Vec3 s = shake.OnUpdate();
        EXPECT_GE(s.x, 1.0f);
        EXPECT_LE(s.y, 1.0f);
        // What x gains y loses: a width of 1.1 goes with a height of 0.9.
        EXPECT_NEAR(s.x - 1.0f, 1.0f - s.y, 1e-6f);
        widest = std::max(widest, s.x);
    }
    EXPECT_GT(widest, 1.1f);
    // The 61st frame takes the shake past its one second, after which the result is exactly the
    // rest scale.
    Frames(1);
    EXPECT_EQ(shake.OnUpdate(), Vec3(1.0f));
}
