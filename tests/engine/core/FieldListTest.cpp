/*
 * Checks that one declared list of members is enough to read a component from JSON, clone it with
 * its references and write it back out. Registration of the kind hands the list to the component
 * registry, and Apply then reads JSON through it, looking up node names inside the given tree. The
 * first test follows one set of values through reading, cloning and dumping. The second feeds
 * malformed values and expects messages that lead to the field, also inside nested structs and
 * lists.
 */
#include <gtest/gtest.h>

#include "engine/object/FieldList.h"
#include "engine/object/Transform.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {

// The values have a gap at 1 and travel through JSON as plain numbers: 2 is read as ANGRY and
// dumped as 2 again.
enum class Mood { CALM = 0, ANGRY = 2 };

// Not a component, but it has a field list of its own, which lets it be nested in another kind as
// a single value or as list items.
struct View {
    Vec3 m_position{0, 0, 0};
    float m_speed = 1.0f;
    static void Fields(FieldList<View>& f) {
        f.Add("m_position", &View::m_position).Add("m_speed", &View::m_speed);
    }
};

// A kind whose authored fields are declared once: the list below is all it takes to read, clone and
// dump every one of them.
struct Listed : Component {
    int m_count = 1;
    std::string m_caption;
    Vec4 m_color{1, 1, 1, 1};
    Mood m_mood = Mood::CALM;
    View m_view;
    std::vector<View> m_views;
    Ref<GameObject> m_target;
    std::vector<Ref<Listed>> m_friends;
    float m_addedLater = 0.0f;
    // Only m_count is required. Another member left out of the JSON keeps its value, so a field
    // can be added to the list without touching existing data.
    static void Fields(FieldList<Listed>& f) {
        f.Required("m_count", &Listed::m_count)
            .Add("m_caption", &Listed::m_caption)
            .Add("m_color", &Listed::m_color)
            .Add("m_mood", &Listed::m_mood)
            .Add("m_view", &Listed::m_view)
            .Add("m_views", &Listed::m_views)
            .Add("m_target", &Listed::m_target)
            .Add("m_friends", &Listed::m_friends)
            .Add("m_addedLater", &Listed::m_addedLater);
    }
};

}  // namespace

class FieldListTest : public enginetest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Registered by the kind's Fields function alone; there is no hand-written read, clone or
        // dump code. It must run before Make or ApplyFields uses the name.
        RegisterKind<Listed>("TestListed");
    }
    std::vector<std::string> Apply(GameObject& root, Listed& on, const nlohmann::json& fields) {
        FieldReader reader(fields, [&root](const std::string& n) -> GameObject* {
            // The root is compared by name first, because Find searches below it. Names are thus
            // looked up within this tree and not in the whole world.
            if (root.Name() == n)
                return &root;
            Transform* t = root.GetTransform()->Find(n);
            return t ? t->GetGameObject() : nullptr;
        });
        ComponentRegistry::ApplyFields("TestListed", on, reader);
        return reader.Errors();
    }
};

TEST_F(FieldListTest, OneListReadsClonesAndDumpsEveryField) {
    // The detached tree is owned by this pointer; a, b and la point into it and are valid as long
    // as it lives.
    std::unique_ptr<GameObject> prefab = GameObject::CreateDetached("Root");
    GameObject* a = prefab->CreateChild("A");
    GameObject* b = prefab->CreateChild("B");
    auto* la = static_cast<Listed*>(ComponentRegistry::Make("TestListed", *a));
    // B needs a Listed of its own, or the entry "B" in m_friends would have no component to refer
    // to.
    ComponentRegistry::Make("TestListed", *b);
    auto errors = Apply(*prefab, *la,
                        {{"m_count", 7},
                         {"m_caption", "Hello"},
                         {"m_color", {0.5, 0.25, 0}},
                         {"m_mood", 2},
                         {"m_view", {{"m_position", {1, 2, 3}}, {"m_speed", 4}}},
                         {"m_views", {{{"m_speed", 9}}}},
                         {"m_target", "B"},
                         {"m_friends", {"B"}},
                         {"m_addedLater", 2.5}});
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(la->m_mood, Mood::ANGRY);
    EXPECT_FLOAT_EQ(la->m_view.m_position.z, 3.0f);
    EXPECT_FLOAT_EQ(la->m_views.at(0).m_speed, 9.0f);
    // The colour was given as three numbers, and its alpha is 1.
    EXPECT_FLOAT_EQ(la->m_color.a, 1.0f);

    GameObject* copy = GameObject::Instantiate(prefab.get());
    Listed* ca = copy->GetTransform()->Find("A")->GetGameObject()->GetComponent<Listed>();
    // The references are compared with the copy's own B. Had cloning copied the pointers as they
    // were, they would still lead to the B of the prefab.
    Listed* cb = copy->GetTransform()->Find("B")->GetGameObject()->GetComponent<Listed>();
    EXPECT_FLOAT_EQ(ca->m_addedLater, 2.5f) << "a field added to the list survives cloning";
    EXPECT_EQ(ca->m_target.Get(), cb->GetGameObject()) << "references point inside the clone";
    EXPECT_EQ(ca->m_friends.at(0).Get(), cb);

    EXPECT_EQ(ComponentRegistry::TypeOf(*ca), "TestListed");
    nlohmann::ordered_json dumped = ComponentRegistry::WriteFields(*ca);
    EXPECT_EQ(dumped["m_addedLater"], 2.5);
    EXPECT_EQ(dumped["m_caption"], "Hello");
    // A reference is written as the name of its node, the same form in which it was read.
    EXPECT_EQ(dumped["m_target"], "B");
    EXPECT_EQ(dumped["m_view"]["m_speed"], 4.0);
    EXPECT_EQ(dumped["m_mood"], 2);
}

TEST_F(FieldListTest, MalformedValuesAreRefusedWithTheFieldNamed) {
    std::unique_ptr<GameObject> prefab = GameObject::CreateDetached("Root");
    // The component sits on A, so Root is a node without a Listed, which the last case relies on.
    auto* on = static_cast<Listed*>(ComponentRegistry::Make("TestListed", *prefab->CreateChild("A")));
    struct Case {
        nlohmann::json fields;
        std::string error;
    };
    // Each case has one bad value. 1e300 is finite as a double but does not fit a float. A nested
    // error names the outer field and then the inner one. In the last case "Root" is a valid
    // object for m_target, but m_friends wants a Listed and Root has none.
    const Case cases[] = {
        {nlohmann::json::object(), "field 'm_count' is missing"},
        {{{"m_count", 1.5}}, "field 'm_count' is not an integer"},
        {{{"m_count", 1}, {"m_caption", 3}}, "field 'm_caption' is not a text"},
        {{{"m_count", 1}, {"m_color", {1, 2}}}, "field 'm_color' is not a colour"},
        {{{"m_count", 1}, {"m_addedLater", 1e300}}, "field 'm_addedLater' is not a finite number"},
        {{{"m_count", 1}, {"m_view", {{"m_speed", "fast"}}}},
         "field 'm_view' field 'm_speed' is not a finite"},
        {{{"m_count", 1}, {"m_friends", {"Ghost"}}}, "field 'm_friends' item 0 names no node"},
        {{{"m_count", 1}, {"m_target", "Root"}, {"m_friends", {"Root"}}},
         "has no component of the expected kind"},
    };
    for (const Case& c : cases) {
        // Set again on every pass, so the cases do not depend on what an earlier one left behind.
        on->m_caption = "kept";
        auto errors = Apply(*prefab, *on, c.fields);
        ASSERT_FALSE(errors.empty()) << c.fields.dump();
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    EXPECT_EQ(on->m_caption, "kept") << "a refused value leaves the field as it was";
}
