/*
 * Steps small enable-driven components frame by frame: scale pop, button wiggle, fade-in, hopper
 * bob, sprite sequence, start-up settings and marker. Most start when their object is activated,
 * so objects are built inactive, given their fields and then switched on. Timing is checked by
 * counting frames of 1/60 s on both sides of a change, so altering a delay or the order of updates
 * shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/motion/ButtonAnimBehaviour.h"
#include "framework/motion/GameSetUp.h"
#include "framework/motion/HopperAnimation.h"
#include "framework/motion/ScaleOnEnable.h"
#include "framework/motion/UIFadeIn.h"
#include "tests/engine/core/CoreFixture.h"

using engine::GameObject;
using engine::Vec3;

class ShowOnEnableTest : public enginetest::CoreTest {
  protected:
    // The object is switched off before the component is added, which lets a test set fields
    // before the enabling code reads them. The object itself is handed back only if a pointer is
    // passed.
    template <class T>
    static T* Hidden(const char* name, GameObject** object = nullptr) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        if (object)
            *object = o;
        return o->AddComponent<T>();
    }
};

TEST_F(ShowOnEnableTest, ScaleOnEnableWaitsItsDelayThenPopsToTheRestScale) {
    struct Case {
        float delay;
        int zeroFrames;  // frames that still draw at scale 0
    };
    // The state right after activation counts as the first frame at scale 0, and 0.5 s adds 30
    // more, which makes 31. A negative delay behaves like none.
    for (Case c : {Case{0.5f, 31}, Case{-1.0f, 1}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.delay);
        GameObject* o = nullptr;
        auto* pop = Hidden<Tesmoor::ScaleOnEnable>("Pop", &o);
        o->GetTransform()->SetLocalScale({2, 2, 2});
        pop->m_delayTimer = c.delay;
        o->SetActive(true);
        EXPECT_EQ(pop->m_orgScale, Vec3(2, 2, 2));
        EXPECT_EQ(o->GetTransform()->LocalScale(), Vec3(0.0f));
        Frames(c.zeroFrames - 1);
        EXPECT_EQ(o->GetTransform()->LocalScale().x, 0.0f);
        Frames(2);
        EXPECT_GT(o->GetTransform()->LocalScale().x, 0.0f) << "the pop has begun";
        Frames(21);  // a third of a second later it rests
        EXPECT_NEAR(o->GetTransform()->LocalScale().x, 2.0f, 1e-5f);
        // Reaching the rest scale is not yet the end: the finished flag turns true only some time
        // within the next 60 frames.
        EXPECT_FALSE(pop->IsFnished());
        Frames(60);
        EXPECT_TRUE(pop->IsFnished());
        // Removes the object so that it does not keep running during the next case.
        GameObject::Destroy(o);
    }
}

TEST_F(ShowOnEnableTest, ButtonWiggleStartsAfterTwoSecondsAndEndsExactlyAtRest) {
    GameObject* o = nullptr;
    auto* anim = Hidden<ButtonAnimBehaviour>("Button", &o);
    o->GetTransform()->SetLocalEulerAngles({0, 0, 30});
    o->SetActive(true);
    // Enabling sets the rotation to zero; the 30 degrees given before are not kept as a rest
    // angle.
    EXPECT_EQ(o->GetTransform()->LocalEulerAngles(), Vec3(0.0f));
    Frames(119);
    EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().z, 0.0f, 1e-4f) << "still before 2 s";
    float peak = 0.0f;
    for (int i = 0; i < 118; ++i) {
        Frames(1);
        float z = o->GetTransform()->LocalEulerAngles().z;
        // Euler angles may be read back as 0 to 360, so a swing of -10 can appear as 350 and has
        // to be folded before its size is measured.
        if (z > 180.0f)
            z -= 360.0f;
        peak = std::max(peak, std::abs(z));
        EXPECT_LE(std::abs(z), 15.0f);
    }
    EXPECT_GT(peak, 10.0f) << "a visible wiggle";
    Frames(4);  // the cycle wraps at 7 s with the angle exactly back at rest
    // Shifting by 180 before the remainder lets an angle just below 360 count as near zero:
    // 359.9995 becomes -0.0005.
    EXPECT_NEAR(std::fmod(o->GetTransform()->LocalEulerAngles().z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
    EXPECT_LT(anim->m_timer, 1.0f);
}

TEST_F(ShowOnEnableTest, UIFadeInLetsTouchesThroughUntilHalfVisible) {
    GameObject* o = GameObject::Create("Panel");
    o->SetActive(false);
    auto* group = o->AddComponent<engine::ui::CanvasGroup>();
    auto* fade = o->AddComponent<UIFadeIn>();
    fade->m_delayTimer = 0.2f;
    o->SetActive(true);
    EXPECT_EQ(fade->m_canvasGroup.Get(), group) << "found on the object";
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
    Frames(12);  // the delay
    EXPECT_EQ(group->Alpha(), 0.0f);
    // Six frames into the fade alpha is still under one half, and the seventh takes it over.
    // Blocking of touches must switch on in that same frame.
    Frames(6);
    EXPECT_LT(group->Alpha(), 0.5f);
    EXPECT_FALSE(group->BlocksRaycasts());
    Frames(1);
    EXPECT_GE(group->Alpha(), 0.5f);
    EXPECT_TRUE(group->BlocksRaycasts());
    Frames(30);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(ShowOnEnableTest, HopperPushBobsWhileEnabledAndReturnsHomeWhenDisabled) {
    GameObject* o = nullptr;
    Hidden<Tesmoor::HopperPushAnimation>("Hopper", &o);
    o->SetActive(true);
    float lo = 0.0f, hi = 0.0f;
    // Half a second is long enough for the bob to pass 0.3 both below and above its home height.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        lo = std::min(lo, o->GetTransform()->LocalPosition().y);
        hi = std::max(hi, o->GetTransform()->LocalPosition().y);
    }
    EXPECT_LT(lo, -0.3f);
    EXPECT_GT(hi, 0.3f);
    o->SetActive(false);
    EXPECT_EQ(o->GetTransform()->LocalPosition(), Vec3(0.0f));
}

TEST_F(ShowOnEnableTest, HopperSpriteAnimationLoopsOrHidesAfterTheLastFrame) {
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    // The two sprites share a texture but must compare unequal, or the switch from one to the
    // other could not be seen.
    auto a = engine::ui::Sprite::FromTexture(texture), b = engine::ui::Sprite::FromTexture(texture);
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        GameObject* o = nullptr;
        auto* anim = Hidden<Tesmoor::HopperSpriteAnimation>("Sprites", &o);
        auto* image = o->AddComponent<engine::ui::Image>();
        anim->OnValidate();
        anim->m_list = {a, b};
        anim->m_timer = 0.11f;  // 6.6 frames: each sprite shows for 7
        anim->m_loop = loop;
        o->SetActive(true);
        EXPECT_EQ(image->GetSprite(), a);
        // A time of 0.11 s is passed only on the seventh frame, so 7 frames lead to the second
        // sprite and 14 to the end of the list, where it either starts over or hides the object.
        Frames(7);
        EXPECT_EQ(image->GetSprite(), b);
        Frames(7);
        EXPECT_EQ(o->ActiveSelf(), loop);
        if (loop)
            EXPECT_EQ(image->GetSprite(), a);
        else
            EXPECT_EQ(image->GetSprite(), b) << "hidden without showing a sprite";
        GameObject::Destroy(o);
    }
}

TEST_F(ShowOnEnableTest, GameSetUpAndMarker) {
    // Both settings start at values that differ from the expected ones, so the checks pass only if
    // the component changes them. No frame is run, so this happens as it is added.
    engine::Application::SetMultiTouchEnabled(true);
    engine::Application::SetTargetFrameRate(30);
    GameObject::Create("Setup")->AddComponent<Tesmoor::GameSetUp>();
    EXPECT_FALSE(engine::Application::MultiTouchEnabled());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);

    GameObject* marker = GameObject::Create("Marker");
    auto* renderer = marker->AddComponent<engine::MeshRenderer>();
    marker->AddComponent<Tesmoor::Marker>();
    // The marker stays visible when added and is hidden by the first frame.
    EXPECT_TRUE(renderer->Enabled());
    Frames(1);
    EXPECT_FALSE(renderer->Enabled());
}
