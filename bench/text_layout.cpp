// Layout of a 50-character rich label (size tags, a line break and sprites), as a label redoes it when
// its text changes: tags read, lines broken, glyphs placed, then the quads built. Glyphs are already in
// the atlas after the first round, as they are in play.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichSpriteSheet.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIFactory.h"

namespace {

using namespace engine::ui;

// 48 characters and 2 sprites between the tags.
const std::string kText =
    "<size=20>Best Offer of the day\n</size>12,500<sprite=0> for this vase, "
    "<size=150%>sold!</size><sprite=2>";

void BM_RichTextLayout(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    auto font = Fonts::Get(Fonts::kGame);
    if (!font) {
        state.SkipWithError("the game font is not installed");
        return;
    }
    auto sheet = RichSpriteSheet::Default();
    const UIRect box{engine::Vec2(-300, -100), engine::Vec2(300, 100)};
    const TextStyle style{48.0f, TextAnchor::MiddleCenter, true, 1.0f};
    size_t glyphs = 0;
    for (auto _ : state) {
        TextLayoutResult r =
            LayoutText(ParseText(kText, style.fontSize, true), *font, sheet.get(), box, style, 1.0f);
        glyphs = r.glyphs.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["glyphs"] = double(glyphs);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RichTextLayout);

// The same through a label on a canvas: a changed text, the layout and the quads for drawing.
void BM_RichLabelTextChange(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Engine::Reset(1);
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    RichLabel* label = UIFactory::CreateRichLabel(canvas->GetGameObject(), "Label", engine::Vec2(0.5f),
                                                  engine::Vec2(0.0f), engine::Vec2(600, 200), kText, 48.0f);
    if (!label->GetFont()) {
        state.SkipWithError("the game font is not installed");
        return;
    }
    UIMesh mesh;
    bool flip = false;
    for (auto _ : state) {
        label->SetText(flip ? kText : kText + " ");
        flip = !flip;
        mesh.Clear();
        label->PopulateMesh(mesh);
        benchmark::DoNotOptimize(mesh);
    }
    state.SetItemsProcessed(state.iterations());
    engine::Engine::Reset(1);
}
BENCHMARK(BM_RichLabelTextChange);

}  // namespace
