// Image geometry: simple, nine-sliced and filled shapes cover what they should.

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Checks the mesh an image generates for a 200 x 100 rectangle by measuring it rather than drawing
// it. Each test picks an image type and its settings, has PopulateMesh fill a UIMesh, then
// compares total area, vertex positions or texture coordinates. The rectangle is centred on its
// pivot, so local x runs from -100 to 100 and the full area is 20000.
class ImageGeometryTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = UIFactory::CreateCanvas("Canvas");
        image =
            UIFactory::CreateImage(canvas->GetGameObject(), "Image", Vec2(0.5f), Vec2(0.0f), Vec2(200, 100));
    }
    float Area() {
        UIMesh mesh;
        image->PopulateMesh(mesh);
        return mesh.Area();
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageGeometryTest, FilledImageCoversItsShare) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float share;
    };
    // Radial amounts stay at quarter turns, where the share of the angle equals the share of the
    // area: a quarter from the top covers 100 x 50 = 5000 of 20000. A 45-degree wedge from the top
    // would cover only 50 * 50 / 2 = 1250, which is 6.25 percent and not 12.5.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::kOriginLeft, 0.3f, 0.3f},
        {Image::FillMethod::Horizontal, Image::kOriginRight, 0.75f, 0.75f},
        {Image::FillMethod::Vertical, Image::kOriginBottom, 0.5f, 0.5f},
        {Image::FillMethod::Vertical, Image::kOriginTop, 1.0f, 1.0f},
        {Image::FillMethod::Horizontal, Image::kOriginLeft, 0.0f, 0.0f},
        {Image::FillMethod::Horizontal, Image::kOriginLeft, 1.7f, 1.0f},  // clamped
        {Image::FillMethod::Radial360, 0, 0.5f, 0.5f},
        {Image::FillMethod::Radial360, 2, 0.25f, 0.25f},  // a rectangle's quarter turn from the top
        {Image::FillMethod::Radial360, 1, 0.75f, 0.75f},
    };
    image->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        EXPECT_NEAR(Area() / 20000.0f, c.share, 1e-4f)
            << int(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST_F(ImageGeometryTest, HorizontalFillGrowsFromItsOrigin) {
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.25f);
    UIMesh mesh;
    image->PopulateMesh(mesh);
    ASSERT_EQ(mesh.Batches().size(), 1u);
    float maxX = -1e9f, minX = 1e9f;
    for (const UIVertex& v : mesh.Batches()[0].vertices) {
        maxX = std::max(maxX, v.position.x);
        minX = std::min(minX, v.position.x);
        // The texture is cut, not squeezed.
        EXPECT_NEAR(v.uv.x, (v.position.x + 100.0f) / 200.0f, 1e-5f);
    }
    // A quarter of the 200 width is 50, so the shape spans -100 to -50. Method and origin are left
    // unset, so this also pins the defaults to horizontal from the left.
    EXPECT_FLOAT_EQ(minX, -100.0f);
    EXPECT_FLOAT_EQ(maxX, -50.0f);
}

TEST_F(ImageGeometryTest, SlicedImageKeepsItsCorners) {
    auto texture = std::make_shared<Texture2D>(64, 64, Color32{255, 255, 255, 255});
    image->SetSprite(Sprite::FromTexture(texture, Vec4(16, 16, 16, 16)));
    image->SetType(Image::Type::Sliced);
    UIMesh mesh;
    image->PopulateMesh(mesh);
    ASSERT_EQ(mesh.Batches().size(), 1u);
    EXPECT_EQ(mesh.Batches()[0].vertices.size(), 36u);  // nine quads
    EXPECT_NEAR(mesh.Area(), 20000.0f, 1e-2f);
    // The bottom-left corner quad is 16 x 16 units showing the sprite's 16 x 16 corner.
    const auto& v = mesh.Batches()[0].vertices;
    // Vertices 0 and 2 are opposite corners of the first quad, so this relies on the bottom-left
    // quad being emitted first. The u value is 16 / 64 = 0.25.
    EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, 16.0f);
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
    // Smaller than its borders, the corners shrink to meet.
    image->GetRectTransform()->SetSizeDelta(Vec2(20, 20));
    // Borders of 16 + 16 = 32 exceed the 20 available; unshrunk corners would overlap and push the
    // summed area past 400.
    UIMesh small;
    image->PopulateMesh(small);
    EXPECT_NEAR(small.Area(), 400.0f, 1e-3f);
}

}  // namespace
