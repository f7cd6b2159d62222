/*
 * Writes small JSON prefabs and scenes into a temporary directory, loads them through Resources,
 * SceneManager and SceneFile, and checks the object trees or the error text that come out. The
 * fixture points the asset roots at that directory and clears the Resources cache around a test,
 * because both are static state that would otherwise carry over to the next one. Probe is the
 * component the JSON fills in: its fields cover a number, a colour, an object path, a component
 * path and a prefab name. Below a scene or prefab root, the tests find objects by path with At.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/AssetPaths.h"
#include "engine/object/FieldList.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// The two Ref fields are both written as a path in JSON but resolve differently: m_target takes
// the object itself, m_peer takes the Probe found on that object. m_template is written as a
// prefab name.
struct Probe : Component {
    int m_count = 0;
    Vec4 m_color{1.0f};
    Ref<GameObject> m_target;
    Ref<Probe> m_peer;
    std::shared_ptr<Prefab> m_template;
    // Holds what m_count was when Awake ran, so 0 here after loading a non-zero m_count would mean
    // Awake came too early. It is left out of Fields, so a file cannot set it.
    int m_awakeCount = 0;
    void Awake() override { m_awakeCount = m_count; }
    // The strings are the keys accepted in JSON. A key that is not listed is refused, which the
    // misspelt 'm_cuont' case below depends on.
    static void Fields(FieldList<Probe>& f) {
        f.Add("m_count", &Probe::m_count)
            .Add("m_color", &Probe::m_color)
            .Add("m_target", &Probe::m_target)
            .Add("m_peer", &Probe::m_peer)
            .Add("m_template", &Probe::m_template);
    }
};

// The path starts below root and leaves out root's own name: "Ok/Label" here is the object that
// the JSON calls "Panel/Ok/Label". The result is null when nothing matches, so tests assert on it
// first where a failed lookup would be the interesting result.
GameObject* At(GameObject* root, const std::string& path) {
    Transform* t = root->GetTransform()->Find(path);
    return t ? t->GetGameObject() : nullptr;
}

}  // namespace

class SceneFileTest : public enginetest::CoreTest {
  protected:
    // The old roots must be read before they are replaced, or TearDown would have nothing to
    // restore. Clearing the cache after the switch keeps a prefab loaded under other roots from
    // answering for a file written here.
    void SetUp() override {
        CoreTest::SetUp();
        m_roots = AssetPaths::Roots();
        AssetPaths::SetRoots({m_dir.Path()});
        Resources::ClearCache();
        RegisterKind<Probe>("Probe");
        SceneFile::RegisterWithResources();
    }
    // Drops the prefabs loaded from m_dir before the former roots return, so a later test cannot
    // be handed one of them under the same name.
    void TearDown() override {
        Resources::ClearCache();
        AssetPaths::SetRoots(m_roots);
        CoreTest::TearDown();
    }
    // An existing file is replaced, which the scene test uses to edit a prefab. The stream is a
    // temporary, so it is flushed and closed at the end of its statement and a load right after
    // Write sees the whole text.
    std::filesystem::path Write(const std::string& relative, const std::string& text) {
        auto file = m_dir.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    testsupport::TempDir m_dir;
    // The roots that were in force before SetUp, kept for TearDown.
    std::vector<std::filesystem::path> m_roots;
};

// A button prefab placed twice by a panel prefab: poses, rectangles, fields, references by path (to
// objects before and after the holder, and into a placed prefab) and asset references all arrive, and
// a clone's references point inside the clone.
TEST_F(SceneFileTest, PrefabTreeReadsPosesRectsFieldsAndReferencesByPath) {
    Write("Prefabs/UI/Button.prefab.json", R"({"root": {"name": "Button",
        "rect": {"sizeDelta": [200, 80]},
        "components": [{"type": "Probe", "m_count": 2}],
        "children": [{"name": "Label"}]}})");
    // Logic comes first in the list, so its paths to Ok and Cancel point at objects that are read
    // after it, and "Panel/Ok/Label" reaches a child that exists only inside the Button prefab.
    // Such paths can be resolved only once the whole tree stands.
    Write("Prefabs/UI/Panel.prefab.json", R"({"root": {"name": "Panel",
        "rect": {"sizeDelta": [400, 300]},
        "children": [
          {"name": "Logic", "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
           "components": [{"type": "Probe", "m_count": 7, "m_color": [1, 0, 0],
                           "m_target": "Panel/Ok/Label", "m_peer": "Panel/Cancel",
                           "m_template": "UI/Button"}]},
          {"prefab": "UI/Button", "name": "Ok", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0],
           "pivot": [0, 0], "anchoredPosition": [10, 20]}},
          {"prefab": "UI/Button", "name": "Cancel", "active": false,
           "overrides": [{"path": "", "type": "Probe", "m_count": 5, "m_target": "Panel/Logic"}]}]}})");

    // Registers a code-built prefab under the name of a file, so the name check below can tell
    // which of the two was used: "Coded" or "Button".
    Resources::RegisterPrefab("UI/Button", [](GameObject& root) { root.SetName("Coded"); });
    auto panel = Resources::Load<Prefab>("UI/Panel");
    ASSERT_NE(panel, nullptr) << SceneFile::RefusalOf("UI/Panel");
    GameObject* root = panel->Root();
    GameObject* logic = At(root, "Logic");
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetTransform()->LocalPosition(), Vec3(1, 2, 3));
    // A turn of 90 degrees about y carries the forward axis (0, 0, 1) to (1, 0, 0). The comparison
    // is approximate because the rotation goes through trigonometric rounding.
    EXPECT_NEAR((logic->GetTransform()->LocalRotation() * Vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    EXPECT_EQ(logic->GetTransform()->LocalScale(), Vec3(2, 2, 2));
    auto* probe = logic->GetComponent<Probe>();
    EXPECT_EQ(probe->m_count, 7);
    // The file gives three numbers for a four-part colour; the fourth ends up as 1.
    EXPECT_EQ(probe->m_color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(probe->m_target.Get(), At(root, "Ok/Label"));
    EXPECT_EQ(probe->m_peer.Get(), At(root, "Cancel")->GetComponent<Probe>());
    // Comparing shared pointers tests identity: the field and a later Load must yield the same
    // Prefab object, not two equal copies.
    EXPECT_EQ(probe->m_template, Resources::Load<Prefab>("UI/Button"));
    EXPECT_EQ(probe->m_template->Root()->Name(), "Button") << "a file wins over a coded template";
    EXPECT_FALSE(At(root, "Cancel")->ActiveSelf());
    EXPECT_EQ(At(root, "Ok")->GetComponent<Probe>()->m_count, 2) << "a placed prefab keeps its fields";
    EXPECT_EQ(At(root, "Cancel")->GetComponent<Probe>()->m_count, 5) << "unless an override sets them";
    // The empty override path means the root of the placed prefab, while the m_target value inside
    // that override is a path in the panel's tree. Button itself has no "Panel/Logic".
    EXPECT_EQ(At(root, "Cancel")->GetComponent<Probe>()->m_target.Get(), logic);

    auto* ok = At(root, "Ok")->GetComponent<ui::RectTransform>();
    EXPECT_EQ(ok->SizeDelta(), Vec2(200, 80)) << "a rect override keeps what it does not name";
    EXPECT_EQ(ok->AnchoredPosition(), Vec2(10, 20)) << "anchored in the panel's rectangle";
    // The panel is 400 by 300 around a centred pivot, so its lower-left corner, where both anchors
    // sit, is at (-200, -150). Adding the anchored position (10, 20) gives (-190, -130). With Ok's
    // own pivot at (0, 0), no part of its size enters the sum.
    EXPECT_EQ(ok->GetTransform()->LocalPosition(), Vec3(-190, -130, 0));
    EXPECT_EQ(ok->Pivot(), Vec2(0, 0));

    GameObject* copy = GameObject::Instantiate(root);
    auto* copied = At(copy, "Logic")->GetComponent<Probe>();
    // Expected objects are looked up under copy, so a reference still pointing into the prefab's
    // own tree would fail here.
    EXPECT_EQ(copied->m_target.Get(), At(copy, "Ok/Label"));
    EXPECT_EQ(copied->m_peer.Get(), At(copy, "Cancel")->GetComponent<Probe>());
}

// A scene file's fields are all set before the first Awake; a placed prefab is read from its own file
// at load time, so editing the prefab changes every scene that places it.
TEST_F(SceneFileTest, SceneLoadsByNameAndPlacesPrefabsByReference) {
    Write("Prefabs/Coin.prefab.json",
          R"({"root": {"name": "Coin", "components": [{"type": "Probe", "m_count": 1}]}})");
    // In a scene the first part of a reference path is the name of a root object, here "Coins".
    // Stacked puts a Coin under another Coin, which is accepted because its position is not the
    // origin; the 'Coin/Twin' case below is the refused counterpart.
    Write("Scenes/Shop.scene.json", R"({"objects": [
        {"name": "Manager", "components": [{"type": "Probe", "m_count": 5, "m_target": "Coins/Gold"}]},
        {"name": "Coins", "children": [{"prefab": "Coin", "name": "Gold", "transform": {"position": [0, 1, 0]},
            "children": [{"prefab": "Coin", "name": "Stacked", "transform": {"position": [0, 0.1, 0]}}]}]}]})");
    // The returned scene name is the file name without ".scene.json".
    EXPECT_EQ(SceneFile::RegisterScenes(), std::vector<std::string>{"Shop"});

    Scene* scene = SceneManager::LoadSceneNow("Shop");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->RootCount(), 2);
    GameObject* manager = scene->GetRootGameObjects()[0];
    EXPECT_EQ(manager->GetComponent<Probe>()->m_awakeCount, 5) << "fields are set before Awake";
    GameObject* gold = At(scene->GetRootGameObjects()[1], "Gold");
    EXPECT_EQ(manager->GetComponent<Probe>()->m_target.Get(), gold);
    EXPECT_EQ(gold->GetTransform()->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_TRUE(gold->ActiveInHierarchy());
    ASSERT_NE(At(gold, "Stacked"), nullptr) << "a copy placed off the origin of another is allowed";

    Write("Prefabs/Coin.prefab.json",
          R"({"root": {"name": "Coin", "components": [{"type": "Probe", "m_count": 9}]}})");
    // Without this, the Coin read for the first load could be served again and m_count would stay
    // 1. The scene file is unchanged; only the prefab it names differs.
    Resources::ClearCache();
    // The pointer is taken anew because the objects of the first load are not the ones to check.
    scene = SceneManager::LoadSceneNow("Shop");
    EXPECT_EQ(At(scene->GetRootGameObjects()[1], "Gold")->GetComponent<Probe>()->m_count, 9);
}

TEST_F(SceneFileTest, AFileSceneWinsOverABuilderAndLoadsAsynchronously) {
    bool built = false;
    // The same name gets a builder both before and after RegisterScenes, so the file has to win
    // whichever registration comes last. Both builders set one flag, which must stay false.
    SceneManager::Register("Level", [&](Scene&) { built = true; });
    Write("Scenes/Level.scene.json", R"({"objects": [{"name": "FromFile"}]})");
    SceneFile::RegisterScenes();
    SceneManager::Register("Level", [&](Scene&) { built = true; });

    auto op = SceneManager::LoadSceneAsync("Level");
    // With activation held back, the operation stops at 0.9 and is not done even after five
    // frames. Allowing activation lets the next single frame finish it.
    op->SetAllowSceneActivation(false);
    Frames(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_FALSE(built);
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().at(0)->Name(), "FromFile");
}

// Each damaged file is refused with one line naming the file, the object path and what is wrong, and
// the scene that was open stays open.
TEST_F(SceneFileTest, DamagedFilesAreRefusedWithTheirPlaceNamed) {
    Write("Prefabs/Self.prefab.json", R"({"root": {"name": "Self", "children": [{"prefab": "Self"}]}})");
    Write("Prefabs/Broken.prefab.json", R"({"root": {"name": "B", "components": [{"type": "Nope"}]}})");
    Write("Prefabs/Coin.prefab.json", R"({"root": {"name": "Coin", "components": [{"type": "Probe"}]}})");
    // The brackets balance, so the text is well-formed JSON and can be refused only for its depth:
    // 300 levels against a limit of 200.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    struct Case {
        std::string text;  // empty: no file at all
        // A fragment to be found somewhere in the error, not the whole line.
        std::string expected;
    };
    // Apart from the first entry, a text carries one fault, so the expected reason is not hidden
    // by another. Object paths in the messages run from the scene root, as in 'A/B'. Twin has no
    // transform and therefore sits at the origin of the outer Coin. The Broken case expects a
    // nested message: the scene's object, then the prefab's own file and reason, which is why that
    // string is built from m_dir at run time.
    const Case cases[] = {
        {"", "the file is missing"},
        {R"({"objects": [{"name": "A",}]})",
         "not valid JSON: [json.exception.parse_error.101] parse error at line 1"},
        {R"({"objects": [])", "not valid JSON"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "object 'A/B': unknown component kind 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_count": "three"}]}]})",
         "object 'A': Probe field 'm_count' is not an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_target": "A/Ghost"}]}]})",
         "object 'A': Probe field 'm_target' names no node of this template: 'A/Ghost'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_peer": "A/C"}], "children": [{"name": "C"}]}]})",
         "object 'A': Probe field 'm_peer' node 'C' has no component of the expected kind"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_template": "Missing"}]}]})",
         "object 'A': Probe field 'm_template' names no asset: 'Missing'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "m_cuont": 1}]}]})",
         "object 'A': Probe has no field 'm_cuont'"},
        {R"({"objects": [{"name": "A", "transform": {"position": [0, 1]}}]})",
         "object 'A': transform 'position' is not an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "rect": {"pivot": "middle"}}]})",
         "object 'A': rect 'pivot' is not an array of 2 numbers"},
        {R"({"objects": [{"name": "A", "chlidren": []}]})",
         "object 'A': the object has an unknown key 'chlidren'"},
        {R"({"objects": [{"components": []}]})", "an object has no name"},
        {R"({"objects": [{"prefab": "Nowhere", "name": "P"}]})",
         "object 'P': prefab 'Nowhere' names no prefab"},
        {R"({"objects": [{"prefab": "Self"}]})", "Self.prefab.json: the prefab places itself"},
        {R"({"objects": [{"prefab": "Coin", "children": [{"prefab": "Coin", "name": "Twin"}]}]})",
         "object 'Coin/Twin': prefab 'Coin' is placed at the origin of a copy of itself"},
        {R"({"objects": [{"prefab": "Coin", "overrides": [{"path": "Rim", "type": "Probe"}]}]})",
         "object 'Coin': an override names no object of the prefab: 'Rim'"},
        {R"({"objects": [{"prefab": "Coin", "overrides": [{"path": "", "type": "Probe", "m_count": true}]}]})",
         "object 'Coin': Probe field 'm_count' is not an integer"},
        {R"({"objects": [{"prefab": "Coin", "name": "C", "overrides": [{"path": "", "type": "Light"}]}]})",
         "object 'C': an override names a kind the object does not have: 'Light'"},
        {R"({"objects": [{"name": "A", "overrides": []}]})",
         "object 'A': the object has an unknown key 'overrides'"},
        {R"({"objects": [{"prefab": "Broken"}]})",
         "object 'Broken': prefab 'Broken' was refused: " +
             (m_dir.Path() / "Prefabs/Broken.prefab.json").string() +
             ": object 'B': unknown component kind 'Nope'"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"m_color\": " + deep +
             "}]}]}",
         "JSON nested deeper than 200 levels"},
        {R"({"objects": {}})", "a scene file has an \"objects\" list"},
    };
    // Opens a sound scene with one object, so the loop can see whether a refused load disturbs it.
    SceneManager::Register("Previous", [](Scene&) { GameObject::Create("Old"); });
    ASSERT_NE(SceneManager::LoadSceneNow("Previous"), nullptr);
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name per case keeps the entry without text from finding a file written for
        // another entry.
        const std::string name = "Bad" + std::to_string(n++);
        const auto file = m_dir.Path() / "Scenes" / (name + ".scene.json");
        if (!c.text.empty())
            Write("Scenes/" + name + ".scene.json", c.text);
        std::string error;
        EXPECT_EQ(SceneFile::ReadScene(file, error), nullptr) << c.expected;
        // rfind with start position 0 matches only at the beginning, so the message has to start
        // with the file's path.
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;

        // The same refusal is now driven through SceneManager. The lambda copies file because it
        // stays registered after this iteration's local variable is gone.
        SceneManager::RegisterReader(name, [file](std::string& e) { return SceneFile::ReadScene(file, e); });
        EXPECT_EQ(SceneManager::LoadSceneNow(name), nullptr);
        ASSERT_EQ(SceneManager::GetActiveScene()->Name(), "Previous") << c.expected;
        // The old scene must also still be running: its object is active, not merely present.
        EXPECT_TRUE(SceneManager::GetActiveScene()->GetRootGameObjects().at(0)->ActiveInHierarchy());
    }
}
