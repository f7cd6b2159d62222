/*
 * Checks the CPU side of drawing: material properties and copies, the instance a renderer makes of
 * a shared material, mesh validation, and pictures and materials read from disk. Each test starts
 * from an engine reset with the same seed, and global material properties are cleared after it.
 * The file tests write their own PNG and JSON into a temporary directory and load them back. Bad
 * input is expected to give a null or false result, in several cases with a line in the captured
 * log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempDir.h"

using namespace engine;

// Materials, textures and renderers are CPU objects: none of this needs graphics.
class MaterialState : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Reset(1); }
    void TearDown() override {
        Engine::Reset(1);
        // Global properties belong to the Material class and not to an object of one test, so a
        // _SprayTex set in one test could otherwise be seen by the next.
        Material::ClearGlobals();
    }
};

TEST_F(MaterialState, PropertiesHaveDefaultsAndCopiesAreIndependent) {
    Material m;
    EXPECT_EQ(m.Color(), Vec4(1));
    EXPECT_EQ(m.MainTexture(), nullptr);
    EXPECT_EQ(m.GetTextureScale("_Illum"), Vec2(1));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    // Reading a property that was never set gives a default and must not create it: the scale was
    // read just above, yet the property is still absent.
    EXPECT_FALSE(m.HasProperty("_Illum"));

    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetColor(Vec4(0.5f, 0, 0, 1));
    m.SetTexture("_UnderTex", tex);
    m.SetTextureOffset("_Illum", {0, 0.3f});
    m.SetVector("_SourceTexCoords", {0.1f, 0.2f, 0.3f, 0.4f});
    Material copy(m);
    copy.SetColor(Vec4(1));
    copy.SetTextureOffset("_Illum", {0, 0.9f});
    EXPECT_EQ(m.Color(), Vec4(0.5f, 0, 0, 1));
    EXPECT_EQ(m.GetTextureOffset("_Illum"), Vec2(0, 0.3f));
    EXPECT_EQ(copy.GetTexture("_UnderTex"), tex) << "textures are shared by copies";
    EXPECT_EQ(copy.GetVector("_SourceTexCoords"), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(m.HasProperty("_Illum"));
}

TEST_F(MaterialState, GlobalTexturesAreSeenByName) {
    auto spray = std::make_shared<Texture2D>(4, 4);
    Material::SetGlobalTexture("_SprayTex", spray);
    EXPECT_EQ(Material::GetGlobalTexture("_SprayTex"), spray);
    EXPECT_EQ(Material::GetGlobalTexture("_Other"), nullptr);
}

TEST_F(MaterialState, RendererMakesItsOwnInstanceOnceAndKeepsTheAssetShared) {
    auto asset = std::make_shared<Material>();
    asset->SetName("CeramicLight");
    GameObject* o = GameObject::Create("Pot");
    o->AddComponent<MeshFilter>()->m_mesh = Mesh::Cube();
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMaterial(asset);
    EXPECT_EQ(r->DrawnMaterial(), asset.get());

    // The first GetMaterial call copies the asset and makes the copy the drawn material, while
    // SharedMaterial goes on giving the asset. DrawnMaterial, asked before it, still gave the
    // asset and made no copy.
    auto own = r->GetMaterial();
    EXPECT_NE(own, asset);
    EXPECT_EQ(r->GetMaterial(), own) << "made once";
    EXPECT_EQ(own->Name(), "CeramicLight (Instance)");
    EXPECT_EQ(r->SharedMaterial(), asset);
    EXPECT_EQ(r->DrawnMaterial(), own.get());
    own->SetColor(Vec4(0, 1, 0, 1));
    EXPECT_EQ(asset->Color(), Vec4(1));

    // Giving the instance back changes nothing; giving another material drops the instance.
    r->SetMaterial(own);
    EXPECT_EQ(r->GetMaterial(), own);
    auto other = std::make_shared<Material>();
    r->SetMaterial(other);
    EXPECT_EQ(r->DrawnMaterial(), other.get());
    EXPECT_NE(r->GetMaterial(), own);
}

TEST_F(MaterialState, ClonedRendererDrawsTheSameAndMakesItsOwnInstance) {
    auto asset = std::make_shared<Material>();
    GameObject* o = GameObject::Create("Pot");
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMaterial(asset);
    r->GetMaterial()->SetColor(Vec4(0, 0, 1, 1));
    GameObject* copy = GameObject::Instantiate(o);
    auto* rc = copy->GetComponent<MeshRenderer>();
    // The clone has not asked for a material yet, but already draws the blue of the original's
    // instance and not the white of the asset.
    EXPECT_EQ(rc->DrawnMaterial()->Color(), Vec4(0, 0, 1, 1));
    rc->GetMaterial()->SetColor(Vec4(1, 0, 0, 1));
    EXPECT_EQ(r->DrawnMaterial()->Color(), Vec4(0, 0, 1, 1)) << "the original keeps its own colour";
}

TEST_F(MaterialState, MeshRefusesBrokenTrianglesAndKeepsItsCpuCopy) {
    Mesh mesh("m");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}));
    // Index 3 is past the three vertices, and the length of the next list is not a multiple of
    // three. Both lists are refused as a whole, so the earlier triangles stay.
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_EQ(mesh.Triangles(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.LocalBounds().Max(), Vec3(1, 1, 0));
    EXPECT_EQ(mesh.BindForDraw(), 0) << "no graphics, nothing to bind";
}

TEST_F(MaterialState, PrimitiveMeshesFaceOutwards) {
    // Every triangle's winding normal agrees with the vertex normals (so back-face culling keeps the
    // outside), for each built-in shape.
    for (auto mesh : {Mesh::Cube(), Mesh::Sphere(), Mesh::Cylinder(), Mesh::Quad()}) {
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto& t = mesh->Triangles();
        // An empty list would pass the loop below without checking anything.
        ASSERT_FALSE(t.empty()) << mesh->Name();
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product follows the winding: corners (0,0,0), (1,0,0), (0,1,0) give
            // (0,0,1), and swapping the last two gives (0,0,-1). Only the sign of the dot product
            // matters, so neither the face normal nor the sum of the vertex normals is normalised.
            Vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            ASSERT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f)
                << mesh->Name() << " triangle " << i / 3;
        }
    }
}

TEST_F(MaterialState, TexturePixelsAndPngDecoding) {
    Texture2D t(4, 2, Color32{1, 2, 3, 4});
    t.SetPixel(3, 1, {9, 9, 9, 9});
    t.SetPixel(7, 7, {5, 5, 5, 5});  // outside: ignored
    // The write at (7, 7) would land on this very pixel if coordinates were clamped or wrapped to
    // 4 x 2, so the 9s show that it was dropped.
    EXPECT_EQ(t.GetPixel(3, 1), (Color32{9, 9, 9, 9}));
    // Top-down rows put row 1 (the top) first.
    EXPECT_EQ(t.PixelsTopDown()[3 * 4], 9);

    LogCapture log;
    EXPECT_EQ(Texture2D::FromPNGBytes({'n', 'o', 'p', 'e'}, "bad"), nullptr);
    EXPECT_TRUE(log.Contains("Texture bad refused"));
}

// A picture opened from its file is decoded only when something needs its pixels; once decoded it
// holds what the eager loader reads. A broken body behind a good header is logged and stays
// transparent at the header's size; a file without a header is refused outright.
TEST_F(MaterialState, OpenedPicturesDecodeOnFirstUse) {
    namespace fs = std::filesystem;
    testsupport::TempDir tmp;
    std::vector<uint8_t> rgba(6 * 4 * 4);
    // Multiples of 7 wrapped to a byte do not repeat within these 96 bytes, so pixels from a wrong
    // row or channel would not compare equal; byte 37, for example, is 259 - 256 = 3.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 7);
    const fs::path good = tmp.Path() / "good.png";
    ASSERT_TRUE(ImageFile::WritePNG(good, rgba.data(), 6, 4, 4));

    auto opened = Texture2D::OpenPNG(good);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Width(), 6);
    EXPECT_EQ(opened->Height(), 4);
    EXPECT_FALSE(opened->Decoded());
    const auto eager = Texture2D::LoadPNG(good);
    ASSERT_NE(eager, nullptr);
    // GetPixel is the first call on this texture that needs pixels, so it does the decoding; width
    // and height were known without it.
    EXPECT_EQ(opened->GetPixel(5, 0), eager->GetPixel(5, 0));
    EXPECT_TRUE(opened->Decoded());
    EXPECT_EQ(opened->Pixels(), eager->Pixels());

    // Filled before it was ever decoded: the fill wins, nothing is decoded over it.
    auto filled = Texture2D::OpenPNG(good);
    filled->Fill({1, 2, 3, 4});
    EXPECT_EQ(filled->GetPixel(0, 0), (Color32{1, 2, 3, 4}));

    std::vector<uint8_t> bytes = *ImageFile::ReadBytes(good);
    // A PNG's signature takes 8 bytes and its header chunk 25, so 40 bytes keep the size readable
    // and cut the file off 7 bytes into what follows.
    bytes.resize(40);  // the header and a little after it
    const fs::path broken = tmp.Path() / "broken.png";
    ASSERT_TRUE(ImageFile::WriteFile(broken, bytes));
    LogCapture log;
    auto damaged = Texture2D::OpenPNG(broken);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->Width(), 6);
    EXPECT_EQ(damaged->GetPixel(2, 2), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(damaged->Pixels().size(), rgba.size());
    EXPECT_TRUE(log.Contains("could not be decoded"));

    ASSERT_TRUE(ImageFile::WriteFile(broken, {'n', 'o', 'p', 'e'}));
    EXPECT_EQ(Texture2D::OpenPNG(broken), nullptr);
    EXPECT_EQ(Texture2D::OpenPNG(tmp.Path() / "missing.png"), nullptr);
    EXPECT_TRUE(log.Contains("Texture"));
}

TEST_F(MaterialState, MaterialAssetsLoadFromTheAssetRoots) {
    namespace fs = std::filesystem;
    testsupport::TempDir tmp;
    const fs::path root = tmp.Path();
    fs::create_directories(root / "Textures");
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    ASSERT_TRUE(ImageFile::WritePNG(root / "Textures" / "dot.png", red.data(), 1, 1, 4));
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is loaded. A texture entry may be a plain path or an object that adds an offset;
    // both forms name the image without its extension.
    std::ofstream(root / "Glaze.material.json") << R"({"shader": "Potwise/Spray", "blend": "transparent",
        "colors": {"_Color": [0.5, 0.25, 1, 1]}, "floats": {"_Glossiness": 0.4},
        "vectors": {"_SourceTexCoords": [0, 0.5, 1, 0.5]},
        "textures": {"_UnderTex": "Textures/dot", "_Illum": {"path": "Textures/dot", "offset": [0, 0.3]}}})";
    std::ofstream(root / "Broken.material.json") << "{ not json";
    AssetPaths::AddRootFront(root);
    // Loaded assets are shared by name, so results cached before the new root was added must go,
    // or they could hide the files written here.
    Resources::ClearCache();

    auto m = RenderAssets::LoadMaterial("Glaze");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetShader()->Name(), "Potwise/Spray");
    EXPECT_EQ(m->Blend(), BlendMode::Transparent);
    EXPECT_EQ(m->Color(), Vec4(0.5f, 0.25f, 1, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.4f);
    EXPECT_EQ(m->GetVector("_SourceTexCoords"), Vec4(0, 0.5f, 1, 0.5f));
    ASSERT_TRUE(m->GetTexture("_UnderTex"));
    EXPECT_EQ(std::static_pointer_cast<Texture2D>(m->GetTexture("_UnderTex"))->GetPixel(0, 0),
              (Color32{255, 0, 0, 255}));
    EXPECT_EQ(m->GetTextureOffset("_Illum"), Vec2(0, 0.3f));
    EXPECT_EQ(RenderAssets::LoadMaterial("Glaze"), m) << "loaded once, then shared";

    LogCapture log;
    EXPECT_EQ(RenderAssets::LoadMaterial("Broken"), nullptr);
    EXPECT_EQ(RenderAssets::LoadMaterial("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Material Broken refused"));
}
