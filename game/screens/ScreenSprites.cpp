#include "game/screens/ScreenSprites.h"

#include "engine/object/Resources.h"
#include "engine/ui/Sprite.h"

namespace Potwise {
namespace {

struct Sliced {
    const char* path;
    engine::Vec4 border;  // left, bottom, right, top, pixels
};

// The borders the picture generator draws them with.
const Sliced kSliced[] = {
    {"UI/panel", {40, 40, 40, 40}},        {"UI/button_orange", {52, 48, 52, 48}},
    {"UI/button_green", {52, 48, 52, 48}}, {"UI/button_grey", {52, 48, 52, 48}},
    {"UI/progress_back", {24, 0, 24, 0}},  {"UI/progress_fill", {24, 0, 24, 0}},
};

}  // namespace

void RegisterScreenSprites() {
    for (const Sliced& s : kSliced) {
        if (auto sprite = engine::ui::Sprite::Load(s.path, s.border))
            engine::Resources::Register<engine::ui::Sprite>(s.path, sprite);
    }
}

}  // namespace Potwise
