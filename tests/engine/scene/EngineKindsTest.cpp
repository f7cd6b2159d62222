/*
 * Checks that the engine's component kinds can be filled from authored JSON and written back to
 * it. The first test builds a prefab from text with SceneFile and looks at the typed components
 * that come out. The second goes through the registry, writing a fresh component's fields,
 * applying them to another of the same kind and comparing the two dumps. Both rely on the kinds
 * being registered in SetUp.
 */
#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/EngineKinds.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

class EngineKindsTest : public enginetest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineKinds();
    }
};

// Designers author the engine's own kinds by the names the engine gives their fields.
TEST_F(EngineKindsTest, EngineKindsReadTheirAuthoredFields) {
    std::string error;
    // Several values test a rule of reading: the culling mask is 2^32 - 1, too large for a signed
    // int, the fill amount of 3 is out of range, and m_rect and m_colors name just some of their
    // fields. The button's target is given as a path that starts with the root's own name.
    auto prefab = SceneFile::PrefabFromText(R"({"root": {"name": "Root", "children": [
        {"name": "Cam", "components": [{"type": "Camera", "m_fieldOfView": 40, "m_cullingMask": 4294967295,
                                        "m_clearFlags": 1, "m_rect": {"m_x": 0.5, "m_width": 0.5}}]},
        {"name": "Sun", "components": [{"type": "Light", "m_type": 2, "m_intensity": 0.5}]},
        {"name": "Dust", "components": [{"type": "ParticleSystem", "m_bursts": [{"m_time": 0.5, "m_count": 7}],
                                         "m_gravityModifier": 1.5, "m_startColor": [1, 0, 0]}]},
        {"name": "Box", "components": [{"type": "BoxCollider", "m_size": [1, 2, 3]},
                                       {"type": "Rigidbody", "m_mass": 4, "m_useGravity": false}]},
        {"name": "Ok", "rect": {"sizeDelta": [10, 10]},
         "components": [{"type": "Image", "m_color": [0, 1, 0], "m_fillAmount": 3, "m_raycastTarget": false,
                         "m_sprite": "UI/button_green"},
                        {"type": "Button", "m_targetGraphic": "Root/Ok", "m_colors": {"m_pressedScale": 0.8}}],
         "children": [{"name": "Text", "components": [{"type": "RichLabel", "m_text": "<size=50>Hi</size>",
                                                       "m_alignment": 4, "m_color": [1, 1, 1, 0.5]}]}]}]}})",
                                            "kinds", error);
    ASSERT_NE(prefab, nullptr) << error;
    // Unlike the references in the text, these paths start below the root, so "Ok/Text" has no
    // "Root/" before it.
    auto at = [&](const char* path) { return prefab->Root()->GetTransform()->Find(path)->GetGameObject(); };
    auto* camera = at("Cam")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->m_fieldOfView, 40.0f);
    EXPECT_EQ(camera->m_cullingMask, 0xFFFFFFFFu);
    // Enums are authored as numbers; here 1 selects DepthOnly, and below 2 selects Spot and 4
    // selects MiddleCenter.
    EXPECT_EQ(camera->m_clearFlags, CameraClearFlags::DepthOnly);
    // The text gives x and width, so y stays 0 and height stays 1.
    EXPECT_EQ(camera->m_rect, Rect(0.5f, 0.0f, 0.5f, 1.0f)) << "a viewport keeps what it does not name";
    EXPECT_EQ(at("Sun")->GetComponent<Light>()->m_type, LightType::Spot);
    auto* dust = at("Dust")->GetComponent<ParticleSystem>();
    ASSERT_EQ(dust->m_bursts.size(), 1u);
    // The authored name is m_count though the C++ member is count; useGravity below differs from
    // its authored name in the same way.
    EXPECT_EQ(dust->m_bursts[0].count, 7);
    EXPECT_FLOAT_EQ(dust->m_gravityModifier, 1.5f);
    EXPECT_EQ(at("Box")->GetComponent<BoxCollider>()->Size(), Vec3(1, 2, 3));
    EXPECT_FALSE(at("Box")->GetComponent<Rigidbody>()->useGravity);
    auto* image = at("Ok")->GetComponent<ui::Image>();
    // Three authored numbers leave alpha at 1.
    EXPECT_EQ(image->Color(), Vec4(0, 1, 0, 1)) << "a base class's fields come with the kind";
    EXPECT_FALSE(image->RaycastTarget());
    ASSERT_NE(image->GetSprite(), nullptr) << "sprites load by path";
    EXPECT_EQ(image->GetSprite()->Name(), "UI/button_green");
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f) << "the fill amount is clamped as its setter does";
    auto* button = at("Ok")->GetComponent<ui::Button>();
    // The path names a game object, and the reader picks the graphic component on it.
    EXPECT_EQ(button->TargetGraphic(), image);
    EXPECT_FLOAT_EQ(button->Colors().pressedScale, 0.8f);
    EXPECT_FLOAT_EQ(button->Colors().normalColor.r, 1.0f) << "a record keeps the fields it does not name";
    // The authored kind RichLabel makes a ui::Label with rich text switched on, so the size tag
    // stays in the text as markup.
    auto* label = at("Ok/Text")->GetComponent<ui::Label>();
    EXPECT_TRUE(label->IsRichText());
    EXPECT_EQ(label->Text(), "<size=50>Hi</size>");
    EXPECT_EQ(label->Alignment(), ui::TextAnchor::MiddleCenter);
}

// What the state dump writes of a kind reads back as the same values, for every kind registered.
TEST_F(EngineKindsTest, EveryKindsDumpReadsBackUnchanged) {
    for (const std::string& type : ComponentRegistry::Types()) {
        // Kinds registered without a field list have nothing to compare, and the size check below
        // needs the list to exist.
        if (!ComponentRegistry::FieldNames(type))
            continue;
        // The root owns both components, one on itself and one on its child, so the raw pointers
        // stay valid for this round.
        std::unique_ptr<GameObject> root = GameObject::CreateDetached("Root");
        Component* first = ComponentRegistry::Make(type, *root);
        nlohmann::ordered_json dumped = ComponentRegistry::WriteFields(*first);
        // Guards against a field that is never written: it would be absent from both dumps, and
        // the comparison at the end could not notice.
        EXPECT_EQ(dumped.size(), ComponentRegistry::FieldNames(type)->size()) << type;
        // Going through text turns the ordered object into the plain json type, whose keys are
        // sorted, so reading must not depend on the order of fields.
        nlohmann::json fields = nlohmann::json::parse(dumped.dump());
        Component* second = ComponentRegistry::Make(type, *root->CreateChild("B"));
        FieldReader reader(fields, nullptr);
        ComponentRegistry::ApplyFields(type, *second, reader);
        EXPECT_TRUE(reader.Ok()) << type << ": " << (reader.Ok() ? "" : reader.Errors().front());
        // The second dump is ordered again, so comparing texts checks the order of fields as well
        // as their values.
        EXPECT_EQ(ComponentRegistry::WriteFields(*second).dump(), dumped.dump()) << type;
    }
}
