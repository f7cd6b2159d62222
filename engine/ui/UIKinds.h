#pragma once

namespace engine::ui {

// Canvas, CanvasScaler, CanvasGroup, Image, Label, RichLabel, Button, EventSystem and
// GraphicRaycaster, with their field lists.
void RegisterUIKinds();

}  // namespace engine::ui
