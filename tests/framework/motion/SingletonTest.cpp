/*
 * Exercises lazily made singletons through their static accessors and the log they write. The
 * first read of Instance() either adopts a copy found in the scene or makes a GameObject for one,
 * and later reads return the cached pointer. Once that object is destroyed, reads give null with a
 * warning until Engine::Reset starts a new run. The state belongs to the type, not to an object,
 * so the tests choose their types with care and begin each LogCapture just before the reads they
 * judge. One further test covers the recursive child search of the two helper classes.
 */
#include <gtest/gtest.h>

#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "framework/motion/Helper.h"
#include "framework/motion/KRHelper.h"
#include "framework/motion/Singleton.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace KR {
// Sits in a namespace on purpose: the expected object name and log text carry the qualified name
// with a dot, "KR.DemoHandler".
class DemoHandler : public Singleton<DemoHandler> {};
}  // namespace KR
// Derives through the Tesmoor spelling of the base and is the type the tests put into the scene by
// hand.
class ScenePlaced : public Tesmoor::Singleton<ScenePlaced> {};

// Used by one test alone, so that no other test's read of Instance() can have touched the state
// kept for this type.
class NeverRead : public Singleton<NeverRead> {};

// Marks its data set up when it wakes, as the ads handler does in its set-up.
class Flagged : public Singleton<Flagged> {
  public:
    // Runs while Instance() is creating the object, so Initialised() is already true when the
    // first read returns, with no frame in between.
    void Awake() override { bInitializedData = true; }
    // Nothing in this class writes bInstalled, so a true result has to come from the base class.
    static bool Installed() { return bInstalled; }
    static bool Initialised() { return bInitializedData; }
};

class SingletonTest : public testsupport::GameTest {};

TEST_F(SingletonTest, CreatedOnFirstReadNamedAfterItsTypeAndKeptAcrossScenes) {
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Empty");
    // Capturing starts after the scene load, so that the line count below covers the singleton's
    // own messages and nothing else.
    LogCapture log;
    KR::DemoHandler* first = KR::DemoHandler::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "KR.DemoHandler(Singleton)");
    EXPECT_TRUE(
        log.Contains("[Singleton] An instance of KR.DemoHandler is needed in the scene, so "
                     "'KR.DemoHandler(Singleton) (GameObject)' was created with DontDestroyOnLoad."));
    EXPECT_EQ(KR::DemoHandler::Instance(), first);
    EXPECT_EQ(log.Lines().size(), 1u) << "the second read logs nothing";
    // The load is requested here and the frame after it lets the switch happen; the same pointer
    // and a count of one show that the object was carried over, not made again.
    engine::SceneManager::LoadScene("Empty");
    Frames(1);
    EXPECT_EQ(KR::DemoHandler::Instance(), first);
    EXPECT_EQ(GameObject::FindObjectsOfType<KR::DemoHandler>().size(), 1u);
}

TEST_F(SingletonTest, AfterDestructionNoneIsMadeAgain) {
    KR::DemoHandler* first = KR::DemoHandler::Instance();
    GameObject::Destroy(first->GetGameObject());
    // The frame lets the destruction finish before the log capture begins.
    Frames(1);
    LogCapture log;
    EXPECT_EQ(KR::DemoHandler::Instance(), nullptr);
    EXPECT_EQ(KR::DemoHandler::Instance(), nullptr);
    // Two reads give two warnings, so each refused read reports itself and not just the first.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(
        log.Contains("[Singleton] Instance 'KR.DemoHandler' already destroyed on application quit. "
                     "Won't create again - returning null."));
    // A null result alone would not prove that no object was made behind the caller's back.
    EXPECT_TRUE(GameObject::FindObjectsOfType<KR::DemoHandler>().empty());
}

TEST_F(SingletonTest, SceneCopiesAreFoundAndTwoAreReported) {
    GameObject::Create("placed")->AddComponent<ScenePlaced>();
    LogCapture log;
    ScenePlaced* found = ScenePlaced::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: placed"));
    // An adopted scene copy is left as it was, unlike a created one, so it can go away with its
    // scene.
    EXPECT_FALSE(found->GetGameObject()->IsKeptAcrossScenes());
    // This copy arrives after the first read has cached its result. The next read does no new
    // search, so the duplicate goes unreported.
    GameObject::Create("second")->AddComponent<ScenePlaced>();
    log.Clear();
    EXPECT_EQ(ScenePlaced::Instance(), found) << "the cached one is used";
    EXPECT_TRUE(log.Lines().empty());
}

// Both copies exist before the first read, so the search meets two of them. The error is logged,
// yet the caller still gets an instance and not null.
TEST_F(SingletonTest, TwoInTheSceneLogTheErrorOnEveryLookup) {
    GameObject::Create("a")->AddComponent<ScenePlaced>();
    GameObject::Create("b")->AddComponent<ScenePlaced>();
    LogCapture log;
    EXPECT_NE(ScenePlaced::Instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] Something went really wrong  - there should never be more than 1 "
                     "singleton! Reopening the scene might fix it."));
}

TEST_F(SingletonTest, FindChildRecursiveIsDepthFirst) {
    struct Tag : engine::Component {};
    GameObject* root = GameObject::Create("root");
    GameObject* first = root->CreateChild("first");
    GameObject* deep = first->CreateChild("target");
    GameObject* second = root->CreateChild("target");
    second->AddComponent<Tag>();
    // The walk meets the deeper "target" first, but that one has no Tag, so the search goes on to
    // the second. Name and component both have to match.
    EXPECT_EQ(Tesmoor::Helper::FindChildRecursive<Tag>(root, "target"), second->GetComponent<Tag>());
    // With a Tag on both, the deeper child wins because the whole branch under "first" is searched
    // before its sibling. A breadth-first walk would return the shallower one.
    deep->AddComponent<Tag>();
    EXPECT_EQ(KR::KRHelper::FindChildRecursive<Tag>(root, "target"), deep->GetComponent<Tag>());
    // With the Tag added, root matches by name and by component, so the null below can only come
    // from leaving out the starting object.
    root->AddComponent<Tag>();
    EXPECT_EQ(Tesmoor::Helper::FindChildRecursive<Tag>(root, "root"), nullptr)
        << "the object itself is not tested";
    EXPECT_EQ(Tesmoor::Helper::FindChildRecursive<Tag>(root, "Target"), nullptr) << "case-sensitive";
}

// A singleton placed in a scene and destroyed before anyone read it must not leave the next run (after
// the engine's reset) without one.
TEST_F(SingletonTest, OneDestroyedBeforeItWasReadComesBackInTheNextRun) {
    GameObject* placed = GameObject::Create("placed");
    placed->AddComponent<NeverRead>();
    // The frame runs with the component in place but without a read of Instance(), so the
    // destruction that follows hits a singleton nobody has cached.
    Frames(1);
    GameObject::Destroy(placed);
    Frames(1);
    engine::Engine::Reset(7);
    LogCapture log;
    EXPECT_NE(NeverRead::Instance(), nullptr);
    // A warning here would mean that the destruction was still remembered from the run before the
    // reset.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A run's instance, its flags and its "destroyed" go with the engine's reset, also through a run in
// which nobody read Instance().
TEST_F(SingletonTest, ARunsInstanceAndFlagsGoWithTheResetReadOrNot) {
    Flagged* first = Flagged::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Flagged::Installed());
    EXPECT_TRUE(Flagged::Initialised());
    GameObject::Destroy(first->GetGameObject());
    Frames(1);
    // Makes sure the "destroyed" state is really set; otherwise the checks after the resets would
    // prove nothing.
    EXPECT_EQ(Flagged::Instance(), nullptr) << "destroyed in this run";

    engine::Engine::Reset(7);  // a run that never reads it
    // The flags are read without calling Instance(), so the reset itself has to clear them and
    // cannot leave that to the next read.
    EXPECT_FALSE(Flagged::Installed());
    EXPECT_FALSE(Flagged::Initialised());
    Frames(2);

    engine::Engine::Reset(7);
    LogCapture log;
    Flagged* next = Flagged::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The flag was false after the first reset, so true shows that Awake ran on a new instance.
    EXPECT_TRUE(Flagged::Initialised());
    EXPECT_EQ(GameObject::FindObjectsOfType<Flagged>().size(), 1u);
}
