// The rich-text sprite sheet: the generated asset when present, its refusals, and the built-in drawing.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/AssetPaths.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/ui/RichSpriteSheet.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;
using namespace engine::ui;
namespace fs = std::filesystem;

// Every test gets its own asset folder with a known picture and writes its own description beside
// it. The asset roots and the default sheet are shared by the whole process, so both are put back
// after each test.
class SpriteSheetTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        dir = tmp.Path();
        fs::create_directories(dir / "Sprites");
        savedRoots = AssetPaths::Roots();
        // A 64 x 32 picture: a red left half and a blue right half, rows top-down.
        std::vector<uint8_t> rgba(64 * 32 * 4);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Four bytes per pixel, row after row. Green is never written and stays 0 from the
                // vector.
                uint8_t* p = &rgba[(size_t(y) * 64 + x) * 4];
                p[0] = x < 32 ? 255 : 0;
                p[2] = x < 32 ? 0 : 255;
                p[3] = y < 16 ? 255 : 128;  // top half opaque
            }
        }
        ASSERT_TRUE(ImageFile::WritePNG(dir / "Sprites/rich_sheet.png", rgba.data(), 64, 32, 4));
    }
    void TearDown() override {
        // The roots are restored before the default sheet is dropped, so a later load searches the
        // usual folders and not the temporary one.
        AssetPaths::SetRoots(savedRoots);
        RichSpriteSheet::ResetDefault();
        UiTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anyone reads it. Each call replaces the previous text.
    void WriteJson(const std::string& text) { std::ofstream(dir / "Sprites/rich_sheet.json") << text; }

    testsupport::TempDir tmp;
    fs::path dir;
    std::vector<fs::path> savedRoots;
};

TEST_F(SpriteSheetTest, GeneratedSheetIsUsedWhenPresent) {
    WriteJson(R"({"image":"rich_sheet.png","origin":"top-left","sprites":[
        {"index":0,"x":0,"y":0,"width":32,"height":16},{"index":1,"x":32,"y":16,"width":32,"height":16}]})");
    AssetPaths::AddRootFront(dir);
    // The default sheet is kept once made, so it must be dropped for the new root to be looked at.
    RichSpriteSheet::ResetDefault();
    auto sheet = RichSpriteSheet::Default();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->IsGenerated());
    EXPECT_EQ(sheet->Count(), 2);
    EXPECT_FLOAT_EQ(sheet->Aspect(0), 2.0f);
    // Sprite 0 is the top-left cell: with textures stored bottom-up it is the upper half.
    EXPECT_EQ(sheet->UvMin(0), Vec2(0.0f, 0.5f));
    // Sprite 1 covers x 32 to 64 and rows 16 to 32 from the top, so its upper right corner is u =
    // 64 / 64 and v = 1 - 16 / 32.
    EXPECT_EQ(sheet->UvMax(1), Vec2(1.0f, 0.5f));
    // Rows count from the bottom here: y 28 is row 3 from the top, red and opaque. A picture
    // loaded upside down would give alpha 128.
    Color32 c = sheet->Texture()->GetPixel(5, 28);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.a, 255);
    EXPECT_FALSE(sheet->Has(2));
}

TEST_F(SpriteSheetTest, UnusableDescriptionsAreRefusedAndTheBuiltInSheetDraws) {
    // In turn: text that does not parse, an image name that climbs out of the folder, an image
    // that does not exist, and a cell ending at x 60 + 8 = 68 in a picture 64 wide.
    const char* bad[] = {
        "not json",
        R"({"image":"../rich_sheet.png","sprites":[{"index":0,"x":0,"y":0,"width":8,"height":8}]})",
        R"({"image":"missing.png","sprites":[]})",
        R"({"image":"rich_sheet.png","sprites":[{"index":0,"x":60,"y":0,"width":8,"height":8}]})",
    };
    for (const char* text : bad) {
        WriteJson(text);
        // A new capture for each round ties the warning to this description alone.
        LogCapture log;
        EXPECT_FALSE(RichSpriteSheet::FromFile(dir / "Sprites/rich_sheet.json")) << text;
        EXPECT_GE(log.Count(LogLevel::Warning), 1) << text;
    }
    // The last bad description is still on disk, so the default lookup meets it and has to fall
    // back to the built-in drawing.
    AssetPaths::AddRootFront(dir);
    RichSpriteSheet::ResetDefault();
    auto sheet = RichSpriteSheet::Default();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->IsGenerated());
    ASSERT_EQ(sheet->Count(), 4);
    // Each built-in sprite has ink in the middle of its cell: gold coin, blue video, gold and dark stars.
    const int cell = sheet->Texture()->Height();
    auto centre = [&](int i) { return sheet->Texture()->GetPixel(i * cell + cell / 2, cell / 2 + cell / 8); };
    EXPECT_GT(centre(0).r, 200);
    EXPECT_LT(centre(0).b, 120);
    EXPECT_GT(centre(1).a, 200);
    EXPECT_GT(centre(2).g, 150);
    EXPECT_LT(centre(3).r, 90);
    // The alpha check is needed for the dark star, since an empty transparent pixel could also
    // have little red.
    EXPECT_GT(centre(3).a, 200);
}

}  // namespace
