// Feeds arbitrary text to the rich-text parser and the layout: tags, sizes, sprites and UTF-8 of any
// shape must be laid out or kept as text, never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichSpriteSheet.h"
#include "engine/ui/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto font = [] {
        engine::Log::SetEchoToStderr(false);
        return engine::ui::Fonts::Get(engine::ui::Fonts::kGame);
    }();
    static auto sprites = engine::ui::RichSpriteSheet::Generate(16);
    // Long inputs only make the run slower, not more interesting.
    std::string_view text(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
    for (bool rich : {true, false}) {
        auto elements = engine::ui::ParseText(text, 36.0f, rich);
        if (!font)
            continue;
        engine::ui::TextStyle style;
        style.wrap = (size % 2) == 0;
        engine::ui::LayoutText(elements, *font, sprites.get(),
                               engine::ui::UIRect{engine::Vec2(0.0f), engine::Vec2(300.0f, 200.0f)}, style,
                               0.5f);
    }
    return 0;
}
