// The camera rig: snapping to a view, settling at the view's speed, the roll swing, shared views.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/level/TransfromMovHelper.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;
using Potwise::TransfromMovHelper;
using View = TransfromMovHelper::View;

namespace {

// Leaves LocalScale at whatever a new View holds; the snap test sets it afterwards on the returned
// view.
std::shared_ptr<View> MakeView(Vec3 pos, Vec3 angle, float speed = 1.0f) {
    auto v = std::make_shared<View>();
    v->LocalPos = pos;
    v->LocalAngle = angle;
    v->m_speedFactor = speed;
    return v;
}

// Chooses a view in its per-frame step, as the level flow does.
class ViewChooser : public Component {
  public:
    Ref<TransfromMovHelper> rig;
    std::shared_ptr<View> view;
    // Hands the view over once. The pointer is cleared after the request, so later frames do not
    // ask the rig again until a test sets another view.
    void Update() override {
        if (view)
            rig->SetDesiredView(view, false, -1.0f);
        view = nullptr;
    }
};

}  // namespace

class CameraViews : public enginetest::CoreTest {
  protected:
    // The pose is set before the component is added because the rig takes its first view from its
    // own transform. Added the other way round, it would start from the default pose.
    TransfromMovHelper* MakeRig(Vec3 pos = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
        GameObject* o = GameObject::Create("CameraRig");
        o->GetTransform()->SetLocalPosition(pos);
        o->GetTransform()->SetLocalEulerAngles(euler);
        return o->AddComponent<TransfromMovHelper>();
    }
};

TEST_F(CameraViews, ARigStartsAtRestOnItsOwnPose) {
    TransfromMovHelper* rig = MakeRig(Vec3(1, 2, 3), Vec3(10, 0, 0));
    // Read before any frame has run: the start view exists as soon as the component does.
    EXPECT_EQ(rig->GetView()->LocalPos, Vec3(1, 2, 3));
    EXPECT_TRUE(rig->IsFinished());
    Frames(5);
    EXPECT_NEAR(glm::length(rig->GetTransform()->LocalPosition() - Vec3(1, 2, 3)), 0.0f, 1e-5f);
}

TEST_F(CameraViews, ResetSnapsToTheViewAndNormalisesItsAnglesInPlace) {
    TransfromMovHelper* rig = MakeRig();
    auto view = MakeView(Vec3(0, 4, -8), Vec3(0, 270, 0));
    view->LocalScale = Vec3(2.0f);
    rig->SetDesiredView(view, true, -1.0f);
    // 270 - 360 = -90, the same turn in signed form. The change shows in the caller's own View, so
    // whoever shares that view sees the new angles too.
    EXPECT_EQ(view->LocalAngle, Vec3(0, -90, 0));
    EXPECT_EQ(rig->GetTransform()->LocalPosition(), Vec3(0, 4, -8));
    EXPECT_EQ(rig->GetTransform()->LocalScale(), Vec3(2.0f));
    // The transform may report the same turn as 270 or as -90, so the reading is normalised before
    // it is compared.
    EXPECT_NEAR(TransfromMovHelper::NormalizeAngle(rig->GetTransform()->LocalEulerAngles()).y, -90.0f, 1e-3f);
    EXPECT_TRUE(rig->IsFinished());
    EXPECT_EQ(rig->GetView(), view) << "the rig keeps the view itself, not a copy";
}

// Steps the rig frame by frame and brackets the arrival between two frame counts, which pins the
// speed without fixing an exact curve.
TEST_F(CameraViews, SettlesAtTheSpeedOfRigAndView) {
    struct Case {
        float viewSpeed;
        float rigSpeed;
        int framesNotDone;  // still more than 0.05 away after this many frames
        int framesDone;     // within 0.05 after this many
    };
    // A smoothing time of 0.15 s closes 10 units to 0.05 in about 0.7 s; twice the speed, half the time;
    // a view speed of 0 floors at 0.001, a smoothing time of 150 s.
    const Case cases[] = {
        {1.0f, 1.0f, 30, 60}, {2.0f, 1.0f, 15, 30}, {1.0f, 0.5f, 60, 120}, {0.0f, 1.0f, 600, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view speed " << c.viewSpeed << ", rig speed " << c.rigSpeed);
        Engine::Reset(1);
        TransfromMovHelper* rig = MakeRig();
        rig->m_speedFactor = c.rigSpeed;
        rig->SetDesiredView(MakeView(Vec3(0, 0, 10), Vec3(0), c.viewSpeed), false, -1.0f);
        // Holds the previous frame's z, so the check below proves a steady approach and not just a
        // position in range.
        float last = 0.0f;
        for (int f = 1; f <= std::max(c.framesNotDone, c.framesDone); ++f) {
            Frames(1);
            const float z = rig->GetTransform()->LocalPosition().z;
            ASSERT_GE(z, last) << "the rig never backs away from the view";
            ASSERT_LE(z, 10.0f) << "the rig never shoots past the view";
            last = z;
            if (f == c.framesNotDone) {
                EXPECT_FALSE(rig->IsMoveDone(0.0f)) << "frame " << f << ", z " << z;
            }
            if (f == c.framesDone) {
                EXPECT_TRUE(rig->IsMoveDone(0.0f)) << "frame " << f << ", z " << z;
            }
        }
        if (c.viewSpeed == 0.0f) {
            EXPECT_LT(last, 1.0f) << "150 s of smoothing move the rig only a little in 10 s";
        }
    }
}

// The chooser makes its request inside Update, so the rig has to move later in the same frame than
// that step. A rig that moved earlier would show the new view one frame late.
TEST_F(CameraViews, AViewChosenInTheFrameMovesTheRigInThatFrame) {
    TransfromMovHelper* rig = MakeRig();
    auto* chooser = GameObject::Create("Chooser")->AddComponent<ViewChooser>();
    chooser->rig = rig;
    // One frame with no view set, so both components are already running when the view is chosen.
    Frames(1);
    chooser->view = MakeView(Vec3(0, 5, 0), Vec3(0));
    Frames(1);
    EXPECT_GT(rig->GetTransform()->LocalPosition().y, 0.1f);
}

TEST_F(CameraViews, ADelayHoldsTheRigStill) {
    TransfromMovHelper* rig = MakeRig();
    // 0.5 s is 30 frames at 60 a second: after 29 the rig must still be at 0, and after 32 it must
    // have left. The other tests pass -1 to go without a wait.
    rig->SetDesiredView(MakeView(Vec3(0, 5, 0), Vec3(0)), false, 0.5f);
    Frames(29);
    EXPECT_EQ(rig->GetTransform()->LocalPosition().y, 0.0f);
    Frames(3);
    EXPECT_GT(rig->GetTransform()->LocalPosition().y, 0.0f);
}

// Start and target positions are both zero, so a z other than 0 can come only from the swing.
TEST_F(CameraViews, ARollChangeSwingsTheRigBackAndReturnsIt) {
    struct Case {
        float fromRoll;
        float toRoll;
        float deepest;  // the swing's depth: 4 x change / 90, at most 4
    };
    const Case cases[] = {
        {0.0f, 45.0f, 2.0f}, {0.0f, 90.0f, 4.0f}, {-60.0f, 60.0f, 4.0f}, {20.0f, 20.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roll " << c.fromRoll << " to " << c.toRoll);
        Engine::Reset(1);
        TransfromMovHelper* rig = MakeRig(Vec3(0.0f), Vec3(0, 0, c.fromRoll));
        rig->SetDesiredView(MakeView(Vec3(0.0f), Vec3(0, 0, c.toRoll)), false, -1.0f);
        // The size of the change, without its sign, is known as soon as the view is set, before a
        // frame runs.
        EXPECT_NEAR(rig->m_angleOffset, std::fabs(c.toRoll - c.fromRoll), 1e-3f);
        // The swing goes towards negative z, so both records start at 0 and keep the minimum: one
        // for the offset the rig aims at, one for where the rig really was.
        float deepestOffset = 0.0f;
        float deepest = 0.0f;
        for (int f = 0; f < 240; ++f) {
            Frames(1);
            deepestOffset = std::min(deepestOffset, rig->m_localPosOffset.z);
            deepest = std::min(deepest, rig->GetTransform()->LocalPosition().z);
        }
        // The swing's target reaches its depth half-way; the rig, smoothing after it, stays within it.
        EXPECT_NEAR(-deepestOffset, c.deepest, 0.1f);
        EXPECT_LE(-deepest, c.deepest + 1e-3f) << "never deeper than the change allows";
        if (c.deepest > 0.0f) {
            EXPECT_GT(-deepest, c.deepest * 0.5f) << "the rig itself swings back";
        }
        EXPECT_NEAR(rig->GetTransform()->LocalPosition().z, 0.0f, 0.05f) << "back once the roll settled";
        // Finished covers the roll as well as the move, so the swing must be over after these 240
        // frames, or 4 s.
        EXPECT_TRUE(rig->IsFinished());
    }
}

TEST_F(CameraViews, ViewsAreSharedAndCopiedByPoseOnly) {
    TransfromMovHelper* rig = MakeRig();
    auto view = MakeView(Vec3(0, 1, 0), Vec3(0), 3.0f);
    rig->SetDesiredView(view, false, -1.0f);
    view->LocalPos = Vec3(0, -6, 0);  // the shared view moves: the rig follows it
    Frames(120);
    EXPECT_NEAR(rig->GetTransform()->LocalPosition().y, -6.0f, 0.05f);

    // The copy gets its own speed first, so that CopyFrom would have to overwrite 0.5 with the
    // source's 3 if it took more than the pose.
    View copy;
    copy.m_speedFactor = 0.5f;
    copy.CopyFrom(*view);
    EXPECT_EQ(copy.LocalPos, view->LocalPos);
    EXPECT_EQ(copy.m_speedFactor, 0.5f);
    // The copied position, y = -6, is enough to make the view differ from a freshly built one,
    // which the next line shows to be the default.
    EXPECT_FALSE(copy.IsDefault());
    EXPECT_TRUE(View{}.IsDefault());
}
