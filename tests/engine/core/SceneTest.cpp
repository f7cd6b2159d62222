/*
 * Checks how scenes are loaded, replaced and added, and how object trees are cloned. Every scene
 * test starts with two registered scenes, each building one object named after it, so a lookup by
 * name shows which scenes are open. Ordinary and asynchronous loads take effect only as frames are
 * stepped, while LoadSceneNow acts at once. The cloning test works on a template that the test
 * itself owns.
 */
#include <gtest/gtest.h>

#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {

// Carries one field for each case that cloning must handle: a plain value, a reference within the
// tree, one leading out of it, and a list that mixes both.
struct Marker : Component {
    int value = 0;
    Ref<Marker> sibling;
    Ref<Transform> outside;
    std::vector<Ref<GameObject>> list;
};

void RegisterScenes() {
    SceneManager::Register("A", [](Scene&) { GameObject::Create("fromA"); });
    SceneManager::Register("B", [](Scene&) { GameObject::Create("fromB"); });
}

}  // namespace

class Scenes : public enginetest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterScenes();
    }
};

TEST_F(Scenes, ReplacingLoadKeepsOnlyObjectsMarkedToSurvive) {
    SceneManager::LoadSceneNow("A");
    GameObject* kept = GameObject::Create("kept");
    GameObject::DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, so it can still be tested after the load,
    // when a raw pointer would dangle.
    Ref<GameObject> fromA(GameObject::Find("fromA"));
    SceneManager::LoadScene("B");
    EXPECT_TRUE(fromA) << "a load happens at the end of the frame";
    Frames(1);
    EXPECT_FALSE(fromA);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_TRUE(kept->IsKeptAcrossScenes());
    // The surviving object does not keep its old scene open, and wherever it lives now is not
    // counted as a scene.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "B");
}

TEST_F(Scenes, AddedLoadOpensBesideTheOthers) {
    SceneManager::LoadSceneNow("A");
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_NE(GameObject::Find("fromA"), nullptr);
    EXPECT_EQ(GameObject::Find("fromB")->GetScene()->Name(), "B");
    // An added scene does not become the active one; the first stays active.
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadSceneNow("A");
    auto op = SceneManager::LoadSceneAsync("B");
    // Set before any frame runs, since the load could otherwise complete during the first one.
    op->SetAllowSceneActivation(false);
    Frames(10);
    // Ten frames are more than the load needs, yet progress stops at 0.9 and the old scene stays
    // open: replacing it is part of activation. One frame after permission is given, the load
    // completes.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(GameObject::Find("fromA"), nullptr);
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsRefusedWithALoggedError) {
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync("Nope");
    // The asynchronous call returns an operation that is already done, not null, so code waiting
    // on it does not hang; the immediate call returns null. With one error from each, the count is
    // 2.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::LoadSceneNow("Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Scenes, CloningATemplateRedirectsInternalReferences) {
    // The unique_ptr owns the whole detached tree, so the raw child and component pointers below
    // are valid only as long as it lives.
    std::unique_ptr<GameObject> prefab = GameObject::CreateDetached("Pot");
    GameObject* shard = prefab->CreateChild("Shard");
    GameObject* other = prefab->CreateChild("Other");
    other->SetActive(false);
    Marker* m = shard->AddComponent<Marker>();
    Marker* n = other->AddComponent<Marker>();
    // Stands outside the template's tree, so references to it must come through cloning unchanged.
    GameObject* world = GameObject::Create("world");
    m->value = 5;
    m->sibling = n;
    m->outside = world->GetTransform();
    m->list = {Ref<GameObject>(other), Ref<GameObject>(world)};
    shard->GetTransform()->SetLocalPosition({1, 2, 3});

    GameObject* copy = GameObject::Instantiate(prefab.get());
    ASSERT_NE(copy, nullptr);
    Marker* cm = copy->GetTransform()->Find("Shard")->GetGameObject()->GetComponent<Marker>();
    Marker* cn = copy->GetTransform()->Find("Other")->GetGameObject()->GetComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    ASSERT_NE(cn, nullptr);
    EXPECT_NE(cm, m);
    EXPECT_EQ(cm->value, 5);
    EXPECT_EQ(cm->sibling.Get(), cn) << "inside the clone";
    EXPECT_EQ(cm->outside.Get(), world->GetTransform()) << "outside stays outside";
    // Each list entry is judged separately: the first pointed into the template and now points to
    // the clone's own part, the second still points to the outside object.
    EXPECT_EQ(cm->list[0].Get(), cn->GetGameObject());
    EXPECT_EQ(cm->list[1].Get(), world);
    // The inactive flag is copied too, and being inactive did not keep this child or its
    // references out of the clone.
    EXPECT_FALSE(cn->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(cm->GetTransform()->LocalPosition().y, 2.0f);
    // The template itself is untouched and in no scene.
    EXPECT_EQ(m->sibling.Get(), n);
    EXPECT_EQ(prefab->GetScene(), nullptr);
    // A clone of a clone is independent of both.
    GameObject* second = GameObject::Instantiate(copy);
    Marker* sm = second->GetTransform()->Find("Shard")->GetGameObject()->GetComponent<Marker>();
    EXPECT_NE(sm->sibling.Get(), cn);
    GameObject::Destroy(copy);
    Frames(1);
    // A reference still leading into the first clone would have turned false when that was
    // destroyed, so a live one must point into the second clone.
    EXPECT_TRUE(sm->sibling);
}
