/*
 * Registers a small component kind with a hand-written read function and feeds it JSON fields
 * through the component registry. The fixture puts one such component on each of two objects, and
 * Apply runs a FieldReader whose callback turns node names into those objects. The reader collects
 * errors instead of stopping the program, so the tests look at the values and references on
 * success and at the first message on failure.
 */
#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {

struct Part : Component {
    int m_index = -1;
    float m_weight = 0.0f;
    std::vector<Ref<Part>> m_supports;
    Ref<Part> m_buddy;
};

void ReadPart(Part& p, FieldReader& f) {
    // The last argument makes this field required; the other fields may be absent without an
    // error.
    f.Int("m_index", p.m_index, true);
    f.Float("m_weight", p.m_weight);
    f.ComponentList("m_supports", p.m_supports);
    f.Component("m_buddy", p.m_buddy);
}

}  // namespace

class ComponentRegistryTest : public enginetest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ComponentRegistry::Register<Part>("TestPart", ReadPart);
        a = GameObject::Create("A");
        b = GameObject::Create("B");
        // Both objects need their component before fields are applied, because a reference by node
        // name resolves to the Part on that node.
        ComponentRegistry::Make("TestPart", *a);
        ComponentRegistry::Make("TestPart", *b);
    }
    std::vector<std::string> Apply(GameObject* on, const nlohmann::json& fields) {
        FieldReader reader(fields, [this](const std::string& n) -> GameObject* {
            // A null result stands for an unknown name, which the reader reports as naming no node
            // of the template.
            return n == "A" ? a : n == "B" ? b : nullptr;
        });
        ComponentRegistry::ApplyFields("TestPart", *on->GetComponent<Part>(), reader);
        return reader.Errors();
    }
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_F(ComponentRegistryTest, FieldsAndReferencesByNodeName) {
    EXPECT_TRUE(ComponentRegistry::Has("TestPart"));
    EXPECT_EQ(ComponentRegistry::Make("Nope", *a), nullptr);
    auto errors = Apply(b, {{"m_index", 3}, {"m_weight", 1.25}, {"m_supports", {"A"}}, {"m_buddy", "A"}});
    EXPECT_TRUE(errors.empty());
    Part* p = b->GetComponent<Part>();
    EXPECT_EQ(p->m_index, 3);
    EXPECT_FLOAT_EQ(p->m_weight, 1.25f);
    ASSERT_EQ(p->m_supports.size(), 1u);
    EXPECT_EQ(p->m_supports[0].Get(), a->GetComponent<Part>());
    EXPECT_EQ(p->m_buddy.Get(), a->GetComponent<Part>());
}

TEST_F(ComponentRegistryTest, MalformedFieldsAreNamed) {
    struct Case {
        nlohmann::json fields;
        std::string error;
    };
    // Each case holds one mistake, so the first error is the one expected. 1e12 is a
    // floating-point JSON number and fails as no integer, while 4000000000 is an integer but
    // exceeds the int limit of 2147483647.
    const Case cases[] = {
        {{{"m_weight", 1}}, "field 'm_index' is missing"},
        {{{"m_index", "three"}}, "field 'm_index' is not an integer"},
        {{{"m_index", 1e12}}, "field 'm_index' is not an integer"},
        {{{"m_index", 4000000000LL}}, "field 'm_index' is out of range"},
        {{{"m_index", 1}, {"m_weight", "heavy"}}, "field 'm_weight' is not a finite number"},
        {{{"m_index", 1}, {"m_supports", "A"}}, "field 'm_supports' is not a list of node names"},
        {{{"m_index", 1}, {"m_supports", {"Ghost"}}}, "names no node of this template: 'Ghost'"},
        {{{"m_index", 1}, {"m_buddy", 5}}, "field 'm_buddy' is not a node name"},
    };
    for (const Case& c : cases) {
        auto errors = Apply(a, c.fields);
        ASSERT_FALSE(errors.empty()) << c.fields.dump();
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}
