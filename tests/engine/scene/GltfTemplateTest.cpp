/*
 * Checks how GltfTemplate turns a glTF file into a prefab: the geometry is mirrored in x,
 * components are read from the nodes' extras, and references are resolved by node name. Bad input
 * must give a null prefab and an error that says what is wrong. Most tests take the JSON from
 * gltftest::OneTriangle, change it and load it from memory or from a temporary folder, while the
 * last two use the baked level and the game's materials. Tagged is registered in SetUp, before a
 * template can ask for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/FieldList.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Shader.h"
#include "engine/scene/AuthoredData.h"
#include "engine/scene/GltfTemplate.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/engine/scene/GltfFixtures.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// A small kind with one required field and one optional reference, so tests can leave out or spoil
// either.
struct Tagged : Component {
    int m_count = 0;
    Ref<Transform> m_other;
    static void Fields(FieldList<Tagged>& f) {
        f.Required("m_count", &Tagged::m_count).Add("m_other", &Tagged::m_other);
    }
};

// Found from the directory of the built binaries, so the test does not depend on the working
// directory.
const std::filesystem::path kLevels = std::filesystem::path(POTWISE_BIN_DIR) / ".." / "assets" / "Levels";

// Dumps the JSON to text first, so the loader's own parser takes part. With lenient set, component
// kinds that are not registered do not stop the load.
std::shared_ptr<Prefab> FromJson(const nlohmann::json& g, std::string& error, bool lenient = false) {
    return GltfTemplate::LoadFromMemory(g.dump(), "", error, GltfTemplate::Options{lenient});
}

}  // namespace

class GltfTemplateTest : public enginetest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterKind<Tagged>("Tagged");
    }
};

TEST_F(GltfTemplateTest, MirrorsIntoOurSpaceOnce) {
    std::string error;
    auto prefab = FromJson(gltftest::OneTriangle(), error);
    ASSERT_NE(prefab, nullptr) << error;
    GameObject* tri = prefab->Root()->GetChild(0);
    EXPECT_EQ(tri->Name(), "Tri");
    // The fixture's translation is (1, 2, 3); mirroring negates x alone.
    EXPECT_EQ(tri->GetTransform()->LocalPosition(), Vec3(-1, 2, 3));
    // A quarter turn about +Y in glTF is a quarter turn the other way here.
    Vec3 forward = tri->GetTransform()->LocalRotation() * Vec3(0, 0, 1);
    // In glTF this turn takes (0, 0, 1) to (1, 0, 0), and the mirrored one takes it to (-1, 0, 0).
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
    const Mesh* mesh = tri->GetComponent<MeshFilter>()->m_mesh.get();
    ASSERT_NE(mesh, nullptr);
    // The vertices are mirrored as well as the node's pose, each a single time: (1, 0, 0) becomes
    // (-1, 0, 0).
    EXPECT_EQ(mesh->Vertices()[1], Vec3(-1, 0, 0));
    // Mirroring reverses the winding of a triangle, so two indices are swapped to keep its front
    // face: 0 1 2 becomes 0 2 1.
    EXPECT_EQ(mesh->Triangles(), (std::vector<uint32_t>{0, 2, 1}));
    // The v coordinate is flipped as 1 - v, which turns the first vertex's (0, 0) into (0, 1).
    EXPECT_EQ(mesh->UVs()[0], Vec2(0, 1));
    EXPECT_NE(tri->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(GltfTemplateTest, ComponentsComeFromExtrasWithReferencesByName) {
    // The reference on Root names its child, which comes later in the node list, so the lookup has
    // to cover nodes beyond the one being read.
    nlohmann::json extras = {{"components", {{{"type", "Tagged"}, {"m_count", 3}, {"m_other", "Tri"}}}}};
    nlohmann::json triExtras = {{"components", {{{"type", "MeshCollider"}, {"m_convex", true}}}}};
    std::string error;
    auto prefab = FromJson(gltftest::OneTriangle(extras, triExtras), error);
    ASSERT_NE(prefab, nullptr) << error;
    auto* tagged = prefab->Root()->GetComponent<Tagged>();
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->m_count, 3);
    EXPECT_EQ(tagged->m_other.Get(), prefab->Root()->GetChild(0)->GetTransform());
    auto* collider = prefab->Root()->GetChild(0)->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->Convex());
    // The extras name no mesh for the collider, which takes the three positions of its own node's
    // mesh.
    EXPECT_EQ(collider->Mesh()->positions.size(), 3u);
    // A clone's reference points inside the clone.
    GameObject* copy = GameObject::Instantiate(prefab->Root());
    // A plain copy of the pointer would still lead to the prefab's child.
    EXPECT_EQ(copy->GetComponent<Tagged>()->m_other.Get(), copy->GetChild(0)->GetTransform());
}

TEST_F(GltfTemplateTest, DamagedTemplatesAreRefusedNamingTheNode) {
    using Edit = std::function<void(nlohmann::json&)>;
    // Each case damages a fresh fixture through edit and expects error to appear somewhere in the
    // message; what labels the case in a failure.
    struct Case {
        const char* what;
        Edit edit;
        const char* error;
    };
    auto comps = [](nlohmann::json c) { return nlohmann::json{{"components", std::move(c)}}; };
    // The two cases that reach past the data differ in scale: 300 positions need 3600 bytes, while
    // four indices need 8 bytes of a 6-byte view. The buffer itself does have those 8 bytes, so
    // the second is caught only by checking against the view. The cycle is Tri listing itself as
    // its own child.
    const Case cases[] = {
        {"unknown kind",
         [&](auto& g) {
             g["nodes"][0]["extras"] = comps({{{"type", "Teapot"}}});
         },
         "node 'Root': unknown component kind 'Teapot'"},
        {"no type",
         [&](auto& g) {
             g["nodes"][1]["extras"] = comps({{{"m_count", 1}}});
         },
         "node 'Tri': a component entry has no type"},
        {"missing field",
         [&](auto& g) {
             g["nodes"][0]["extras"] = comps({{{"type", "Tagged"}}});
         },
         "node 'Root': Tagged field 'm_count' is missing"},
        {"bad field",
         [&](auto& g) {
             g["nodes"][0]["extras"] = comps({{{"type", "Tagged"}, {"m_count", "x"}}});
         },
         "field 'm_count' is not an integer"},
        {"dangling reference",
         [&](auto& g) {
             g["nodes"][0]["extras"] = comps({{{"type", "Tagged"}, {"m_count", 1}, {"m_other", "Nope"}}});
         },
         "names no node of this template: 'Nope'"},
        {"components not a list",
         [&](auto& g) {
             g["nodes"][0]["extras"] = {{"components", 5}};
         },
         "extras.components is not a list"},
        {"short buffer", [](auto& g) { g["accessors"][0]["count"] = 300; },
         "node 'Tri': POSITION reaches past"},
        {"indices past their buffer", [](auto& g) { g["accessors"][2]["count"] = 4; },
         "indices reaches past"},
        {"index names no vertex",
         [](auto& g) {
             // With two positions left, index 2 has no vertex. The texture coordinates go too, so
             // that their count of three does not disagree with the two positions.
             g["accessors"][0]["count"] = 2;
             g["meshes"][0]["primitives"][0]["attributes"].erase("TEXCOORD_0");
         },
         "an index names no vertex"},
        {"half a triangle", [](auto& g) { g["accessors"][2]["count"] = 2; }, "not a multiple of three"},
        {"duplicate names", [](auto& g) { g["nodes"][1]["name"] = "Root"; }, "two nodes share this name"},
        {"cycle", [](auto& g) { g["nodes"][1]["children"] = {1}; }, "appears twice"},
        {"matrix pose",
         [](auto& g) { g["nodes"][1]["matrix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; },
         "not as a matrix"},
        {"nan pose",
         [](auto& g) {
             // The damage is a scale of two numbers.
             g["nodes"][1]["scale"] = {1, 2};
         },
         "scale needs 3 numbers"},
        {"wrong type", [](auto& g) { g["accessors"][0]["type"] = "VEC2"; },
         "POSITION has the wrong element type"},
    };
    for (const Case& c : cases) {
        // The edits change the JSON in place, so each case needs its own copy.
        nlohmann::json g = gltftest::OneTriangle();
        c.edit(g);
        std::string error;
        EXPECT_EQ(FromJson(g, error), nullptr) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_EQ(GltfTemplate::LoadFromMemory("{ not json", "", error), nullptr);
    EXPECT_NE(error.find("not a readable glTF file"), std::string::npos) << error;
    EXPECT_EQ(GltfTemplate::Load("/no/such/file.gltf", error), nullptr);
}

// A template names its buffers and images by address. Only data: addresses and plain relative names
// of files inside the template's folder are read; anything else (the folder itself, which once read as
// a file of 2^63 - 1 bytes, climbing out, absolute paths, schemes, oversized files) is refused with the
// buffer or image named.
TEST_F(GltfTemplateTest, OnlyFilesInsideTheTemplatesFolderAreRead) {
    // A second folder holds a readable copy of the buffer, so addresses that lead there are
    // refused for where they point and not because the file is absent.
    testsupport::TempDir outside;
    testsupport::TempDir temp;
    const std::filesystem::path dir = temp.Path();
    nlohmann::json g = gltftest::OneTriangle();
    const std::string dataUri = g["buffers"][0]["uri"];
    const std::string prefix = "data:application/octet-stream;base64,";
    std::vector<uint8_t> bin;
    {
        // The same bytes as the fixture's data: address, as a file beside the template.
        const std::string b64 = dataUri.substr(prefix.size());
        const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        uint32_t acc = 0;
        int bits = 0;
        for (char c : b64) {
            if (c == '=')
                break;
            // Each character adds six bits at the low end. Two characters make 12 bits, of which
            // the upper eight become a byte and four wait for the next character. Older bits are
            // shifted off the top of acc unharmed, since they have already been written.
            acc = acc << 6 | static_cast<uint32_t>(table.find(c));
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                // The cast keeps the low eight bits and so drops bits of bytes already stored.
                bin.push_back(static_cast<uint8_t>(acc >> bits));
            }
        }
    }
    auto write = [](const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(dir / "tri.bin", bin);
    std::filesystem::create_directories(dir / "sub");
    write(dir / "sub" / "tri.bin", bin);
    write(outside.Path() / "tri.bin", bin);
    // Its name is plain and relative, so the spelling alone gives nothing away; the link has to be
    // followed to see that it leaves the folder.
    std::filesystem::create_symlink(outside.Path() / "tri.bin", dir / "link.bin");
    write(dir / "huge.bin", bin);
    // One byte over the limit: 64 * 1048576 + 1 = 67108865.
    std::filesystem::resize_file(dir / "huge.bin", (64u << 20) + 1);  // sparse: costs no disk

    // Writes the template again for each address. The buffer gets a name so that the checks can
    // look for both its index and its name in the error.
    auto load = [&](const std::string& uri, std::string& error) {
        nlohmann::json t = g;
        t["buffers"][0]["uri"] = uri;
        t["buffers"][0]["name"] = "shards";
        std::ofstream(dir / "t.gltf") << t.dump();
        return GltfTemplate::Load(dir / "t.gltf", error);
    };
    // The last one is tri.bin with its dot escaped, which shows that escapes are decoded before
    // the file is looked up.
    for (const char* good : {"tri.bin", "sub/tri.bin", "tri%2Ebin"}) {
        std::string error;
        EXPECT_NE(load(good, error), nullptr) << good << ": " << error;
    }
    // Climbs out of the template's folder and down into the other one.
    const std::string up = "../" + outside.Path().filename().string() + "/tri.bin";
    struct Case {
        std::string uri;
        const char* why;
    };
    // The escaped forms must meet the same refusal as the plain ones, so the rule applies to the
    // decoded name. "sub/../tri.bin" is refused even though it ends inside the folder, and "sub"
    // exists but is a folder, which counts as no such file.
    const Case bad[] = {
        {".", "not a plain relative file name"},
        {"%2E", "not a plain relative file name"},
        {"%00", "a NUL"},
        {"", "an empty file name"},
        {"sub", "no such file"},
        {"sub/", "not a plain relative"},
        {up, "not a plain relative"},
        {"%2E%2E/x.bin", "not a plain relative"},
        {"sub/../tri.bin", "not a plain relative"},
        {(outside.Path() / "tri.bin").string(), "not a plain relative"},
        {"http://example.com/tri.bin", "a scheme"},
        {"file:///etc/passwd", "a scheme"},
        {"data:application/x-pot,AAAA", "a data: address"},
        {"tri%2", "a malformed %-escape"},
        {"missing.bin", "no such file"},
        {"link.bin", "outside the template's folder"},
        {"huge.bin", "larger than 64 MiB"},
    };
    for (const Case& c : bad) {
        std::string error;
        EXPECT_EQ(load(c.uri, error), nullptr) << c.uri;
        EXPECT_NE(error.find("buffer 0 'shards'"), std::string::npos) << c.uri << ": " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.uri << ": " << error;
    }

    // Images are held to the same rule.
    nlohmann::json t = g;
    t["images"] = {{{"uri", "."}}};
    // The texture makes use of image 0, so the image is not left unreferenced in the template.
    t["textures"] = {{{"source", 0}}};
    std::ofstream(dir / "t.gltf") << t.dump();
    std::string error;
    EXPECT_EQ(GltfTemplate::Load(dir / "t.gltf", error), nullptr);
    EXPECT_NE(error.find("image 0"), std::string::npos) << error;
    // The template itself must be a file.
    EXPECT_EQ(GltfTemplate::Load(dir, error), nullptr);
    // The path given here is the folder, which exists, so a check for existence alone would let it
    // through.
    EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
}

// Deeply nested extras once overflowed the recursive parser's stack; they are refused before it runs.
TEST_F(GltfTemplateTest, DeeplyNestedJsonIsRefusedBeforeParsing) {
    // Replaces the first empty extras object in the compact dump. The brackets sit inside four
    // outer levels (the document, the node list, the node and its extras), so a depth of 100 makes
    // 104 levels and stays under the limit, while 250 goes over it.
    auto nested = [](int depth) {
        nlohmann::json g = gltftest::OneTriangle();
        std::string text = g.dump();
        const std::string key = "\"extras\":{}";
        const size_t at = text.find(key);
        std::string deep = "\"extras\":{\"deep\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
        return text.replace(at, key.size(), deep);
    };
    std::string error;
    EXPECT_NE(GltfTemplate::LoadFromMemory(nested(100), "", error), nullptr) << error;
    for (int depth : {250, 15000}) {
        EXPECT_EQ(GltfTemplate::LoadFromMemory(nested(depth), "", error), nullptr) << depth;
        EXPECT_NE(error.find("nested deeper than 200 levels"), std::string::npos) << error;
    }
    // Brackets inside texts are not nesting.
    nlohmann::json g = gltftest::OneTriangle();
    // A depth check that counted brackets without following quotes would see 5000 levels here.
    g["nodes"][0]["extras"] = {{"note", std::string(5000, '[')}};
    EXPECT_NE(GltfTemplate::LoadFromMemory(g.dump(), "", error), nullptr) << error;
}

TEST_F(GltfTemplateTest, BakedLevelLoadsWithItsMeshesAndColliders) {
    const auto file = kLevels / "Level1.gltf";
    ASSERT_TRUE(std::filesystem::exists(file)) << "the build bakes the levels into " << kLevels;
    std::string error;
    // A strict load fails at the first kind that is not registered, and this fixture adds just
    // Tagged.
    EXPECT_EQ(GltfTemplate::Load(file, error), nullptr) << "the game's kinds are not registered here";
    EXPECT_NE(error.find("unknown component kind"), std::string::npos) << error;

    // The lenient load succeeds on the same file, keeping unknown components as AuthoredData,
    // which the loop below looks into.
    auto prefab = GltfTemplate::Load(file, error, GltfTemplate::Options{true});
    ASSERT_NE(prefab, nullptr) << error;
    GameObject* root = prefab->Root();
    EXPECT_EQ(root->Name(), "Level1");
    Transform* pot = root->GetTransform()->Find("Pot");
    ASSERT_NE(pot, nullptr);
    int shards = 0;
    // Each direct child of the pot needs a mesh and a collider, whether or not it is a shard.
    // Those with "_Part_" in their name count as shards and must also have a convex collider.
    for (int i = 0; i < pot->ChildCount(); ++i) {
        GameObject* child = pot->GetChild(i)->GetGameObject();
        auto* filter = child->GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr) << child->Name();
        EXPECT_GT(filter->m_mesh->TriangleCount(), 10) << child->Name();
        auto* collider = child->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr) << child->Name();
        if (child->Name().find("_Part_") != std::string::npos) {
            ++shards;
            EXPECT_TRUE(collider->Convex());
            // Looks for the kept ObjectPart entry and checks that its m_index field came through,
            // though the kind itself is unknown here.
            bool found = false;
            for (auto* data : child->GetComponents<AuthoredData>()) {
                if (data->m_type == "ObjectPart")
                    found = data->m_fields.contains("m_index");
            }
            EXPECT_TRUE(found) << child->Name();
        }
    }
    // A lower bound, so that a level with no or few matching names cannot pass by skipping the
    // checks in the loop.
    EXPECT_GE(shards, 4);
}

TEST_F(GltfTemplateTest, TheGamesMaterialsLoadByName) {
    // Material loading goes through registered loaders, so this comes before the first Load.
    engine::RenderAssets::RegisterLoaders();
    auto spray = Resources::Load<Material>("CeramicSpray");
    auto light = Resources::Load<Material>("CeramicLight");
    ASSERT_NE(spray, nullptr);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(spray->GetShader(), nullptr);
    EXPECT_EQ(spray->GetShader()->Name(), "Potwise/Spray");
    // Shows that a material's texture is loaded along with it and can be found by its shader
    // property name.
    EXPECT_NE(light->GetTexture("_Illum"), nullptr);
    // An unknown name gives null, not a substitute material.
    EXPECT_EQ(Resources::Load<Material>("NoSuchMaterial"), nullptr);
}
