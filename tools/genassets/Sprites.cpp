// The rich-text sprite sheet: the glyphs that labels place with <sprite=N>.

#include "tools/genassets/Generators.h"
#include "tools/genassets/Icons.h"

namespace genassets {

namespace {

constexpr int kCell = 128;

struct Sprite {
    const char* name;
    void (*draw)(Image&, glm::vec2 c, float r);
};

// Index order is fixed by the labels: 0 coin, 1 video icon, 2 star, 3 black star.
const Sprite kSprites[] = {
    {"coin", [](Image& img, glm::vec2 c, float r) { icons::Coin(img, c, r); }},
    {"video", [](Image& img, glm::vec2 c, float r) { icons::Video(img, c, r); }},
    {"star", [](Image& img, glm::vec2 c, float r) { icons::Star(img, c, r, true); }},
    {"star_black", [](Image& img, glm::vec2 c, float r) { icons::Star(img, c, r, false); }},
};

}  // namespace

void GenerateRichSheet(Output& out) {
    const int count = int(std::size(kSprites));
    Image sheet(kCell * count, kCell);
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        // Each glyph is drawn alone and copied in, so no shadow can bleed into a neighbour's cell.
        Image cell(kCell, kCell);
        kSprites[i].draw(cell, glm::vec2(kCell / 2.0f, kCell / 2.0f - 2.0f), kCell * 0.43f);
        sheet.Draw(cell, i * kCell, 0);
        sprites.push_back({{"index", i},
                           {"name", kSprites[i].name},
                           {"x", i * kCell},
                           {"y", 0},
                           {"width", kCell},
                           {"height", kCell}});
    }
    out.Png("Sprites/rich_sheet.png", sheet);
    out.Json("Sprites/rich_sheet.json", {{"image", "rich_sheet.png"},
                                         {"width", sheet.Width()},
                                         {"height", sheet.Height()},
                                         {"origin", "top-left"},
                                         {"sprites", sprites}});
}

}  // namespace genassets
