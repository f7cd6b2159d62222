#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/InputScript.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

class InputScriptTest : public enginetest::CoreTest {};

TEST_F(InputScriptTest, EventsArriveAtTheStartOfTheirFrame) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("# taps\n2 down 10 20\n0.05s up 10 20   # frame 4 begins at 0.05 s\n"
                     "5 key escape\n6 drag 0 0 30 60 3\n",
                     1.0 / 60.0, error))
        << error;
    bool sawDown = false, sawUp = false, sawEscape = false;
    for (int frame = 1; frame <= 10; ++frame) {
        script.Feed(frame);
        Frames(1);
        if (Input::GetMouseButtonDown(0)) {
            sawDown = true;
            EXPECT_TRUE(frame == 2 || frame == 6) << frame;
        }
        if (frame == 4)
            sawUp = Input::GetMouseButtonUp(0);
        if (frame == 5)
            sawEscape = Input::GetKeyDown(KeyCode::Escape) && !Input::GetKey(KeyCode::Escape);
        if (frame == 7) {
            EXPECT_EQ(Input::MousePosition(), Vec3(10, 20, 0));
        }
        if (frame == 9) {
            EXPECT_TRUE(Input::GetMouseButtonUp(0));
        }
    }
    EXPECT_TRUE(sawDown);
    EXPECT_TRUE(sawUp);
    EXPECT_TRUE(sawEscape);
    EXPECT_EQ(script.LastFrame(), 9);
}

TEST_F(InputScriptTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"1 down 10", "line 1: expected <x> <y>"}, {"\n0 down 1 2", "line 2: bad frame"},
        {"1 fly 1 2", "unknown event 'fly'"},      {"1 key f13", "unknown key"},
        {"1 drag 0 0 1 1 0", "1 or more frames"},  {"x down 1 2", "bad frame or time 'x'"},
        {"1 down 1 2 3", "expected <x> <y>"},      {"-1s up 1 2", "bad frame or time"},
        {"1 down nan 2", "expected <x> <y>"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, 1.0 / 60.0, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(script.Events().empty());
    }
}

TEST_F(InputScriptTest, ResourcesAreNoneWhenMissingAndCachedWhenFound) {
    EXPECT_EQ(Resources::Load<TextAsset>("No/Such/Asset"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("../../etc/passwd"), nullptr) << "paths cannot climb out";
    auto settings = Resources::Load<TextAsset>("Settings/App");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->text.find("savePassword"), std::string::npos);
    EXPECT_EQ(Resources::Load<TextAsset>("Settings/App"), settings);

    int built = 0;
    Resources::RegisterPrefab("UIs/TestCanvas", [&](GameObject& root) {
        ++built;
        root.CreateChild("Panel");
    });
    auto prefab = Resources::Load<Prefab>("UIs/TestCanvas");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(Resources::Load<Prefab>("UIs/TestCanvas"), prefab);
    EXPECT_EQ(built, 1);
    GameObject* a = GameObject::Instantiate(prefab->Root());
    GameObject* b = GameObject::Instantiate(prefab->Root());
    EXPECT_EQ(a->Name(), "TestCanvas");
    EXPECT_NE(a->GetTransform()->Find("Panel"), b->GetTransform()->Find("Panel"));
}
