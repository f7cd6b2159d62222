#include <gtest/gtest.h>

#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;
using enginetest::Recorder;
using Journal = std::vector<std::string>;

namespace {

Recorder* AddRecorder(GameObject* o, const std::string& tag, Journal& journal) {
    Recorder* r = o->AddComponent<Recorder>();
    r->tag = tag;
    r->journal = &journal;
    return r;
}

// Makes a new recorded object during its own per-frame step, once.
class Spawner : public Component {
  public:
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
        if (spawned)
            return;
        spawned = true;
        journal->push_back("spawn");
        GameObject* o = GameObject::Create("late");
        Recorder* r = o->AddComponent<Recorder>();
        r->tag = "late";
        r->journal = journal;
    }
};

}  // namespace

class Lifecycle : public enginetest::CoreTest {
  protected:
    Journal j;  // outlives the world, which is reset in TearDown
};

TEST_F(Lifecycle, StepsRunInOrderOverAnObjectsLife) {
    GameObject* o = GameObject::Create("o");
    Recorder* r = o->AddComponent<Recorder>();
    r->journal = &j;  // set after Awake: an object made at run time wakes at once
    EXPECT_TRUE(j.empty());
    Frames(2);
    EXPECT_EQ(j, (Journal{"r.Start", "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}));
    j.clear();
    o->SetActive(false);
    Frames(1);
    o->SetActive(true);
    r->SetEnabled(false);
    r->SetEnabled(true);
    GameObject::Destroy(o);
    EXPECT_EQ(j, (Journal{"r.OnDisable", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, ObjectsMadeMidFrameStartOnTheNextFrame) {
    GameObject* host = GameObject::Create("host");
    host->AddComponent<Spawner>()->journal = &j;
    AddRecorder(host, "host", j);
    j.clear();
    Frames(1);
    // The new one wakes at once, but gets no per-frame step before its start on the next frame.
    // (Its Awake/OnEnable journal entries are lost: the journal is set after AddComponent.)
    EXPECT_EQ(j, (Journal{"host.Start", "spawn", "host.Update", "host.LateUpdate"}));
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"late.Start", "host.Update", "late.Update", "host.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveAndDisabledComponentsWaitForTheirTurn) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = parent->CreateChild("child");
    {
        World::ConstructionScope scope;
        AddRecorder(child, "child", j);
        Recorder* off = AddRecorder(parent, "off", j);
        off->SetEnabled(false);
    }
    Frames(1);
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"off.Awake", "child.Awake", "child.OnEnable"}));
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedObjectsCompareAsNoneAtOnceAndGoAtTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("o");
    Recorder* r = o->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Ref<GameObject> objectRef(o);
    int before = World::LiveObjectCount();
    GameObject::Destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(World::LiveObjectCount(), before - 1);
    Frames(1);
    EXPECT_FALSE(ref);
    // Destroying twice, or destroying none, is harmless.
    GameObject::Destroy(nullptr);
}

TEST_F(Lifecycle, SceneBuildersSetFieldsBeforeAnyoneWakes) {
    struct Probe : Component {
        int value = 0;
        int seenInAwake = -1;
        Ref<Probe> other;
        bool otherSeen = false;
        void Awake() override {
            seenInAwake = value;
            otherSeen = static_cast<bool>(other);
        }
    };
    SceneManager::Register("Probe", [](Scene&) {
        GameObject* a = GameObject::Create("a");
        GameObject* b = GameObject::Create("b");
        Probe* pa = a->AddComponent<Probe>();
        Probe* pb = b->AddComponent<Probe>();
        pa->value = 7;
        pa->other = pb;
    });
    SceneManager::LoadSceneNow("Probe");
    Probe* p = GameObject::Find("a")->GetComponent<Probe>();
    EXPECT_EQ(p->seenInAwake, 7);
    EXPECT_TRUE(p->otherSeen);
}

TEST_F(Lifecycle, LookupsFollowHierarchyOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = root->CreateChild("a");
    GameObject* a1 = a->CreateChild("a1");
    GameObject* b = root->CreateChild("b");
    AddRecorder(b, "b", j);
    AddRecorder(a1, "a1", j);
    a->SetActive(false);
    AddRecorder(root, "root", j);
    auto active = root->GetComponentsInChildren<Recorder>();
    auto all = root->GetComponentsInChildren<Recorder>(true);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->tag, "root");
    EXPECT_EQ(active[1]->tag, "b");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->tag, "a1");
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 3u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 2u);
}

// Objects keep their answer between changes; every kind of change above an object must reach it.
TEST_F(Lifecycle, ActiveInHierarchyFollowsEveryChangeAboveTheObject) {
    GameObject* root = GameObject::Create("root");
    GameObject* middle = root->CreateChild("middle");
    GameObject* leaf = middle->CreateChild("leaf");
    GameObject* closed = GameObject::Create("closed");
    closed->SetActive(false);
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    root->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    middle->GetTransform()->SetParent(closed->GetTransform());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    middle->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    GameObject* late = leaf->CreateChild("late");
    EXPECT_TRUE(late->ActiveInHierarchy());
    GameObject::DontDestroyOnLoad(middle);
    EXPECT_TRUE(late->ActiveInHierarchy());

    // A destroyed tree is inactive at once, before it goes at the end of the frame.
    GameObject::Destroy(middle);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_FALSE(late->ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("late"), nullptr);
    Frames(1);
    EXPECT_TRUE(root->ActiveInHierarchy());
}

// A template's tree is owned by its creator: one of its components destroyed, and then the whole tree
// freed before the frame ends, must not leave the end of the frame a freed component to finalize.
TEST_F(Lifecycle, AComponentDestroyedInATemplateFreedBeforeTheFrameEndsIsForgotten) {
    auto tree = GameObject::CreateDetached("Template");
    Recorder* r = tree->CreateChild("Part")->AddComponent<Recorder>();
    GameObject::Destroy(r);
    tree.reset();
    Frames(1);  // under the address sanitizer, the old queue read freed memory here
    SUCCEED();
}
