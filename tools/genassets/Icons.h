#pragma once

#include <glm/vec2.hpp>

#include "tools/genassets/Image.h"

// Icons drawn into a picture at a centre c with a size r (about the icon's half width). Shared by the
// rich-text sprite sheet, the UI shapes and the game's icon.
namespace genassets::icons {

void Coin(Image& img, glm::vec2 c, float r);
void Star(Image& img, glm::vec2 c, float r, bool golden);
void Video(Image& img, glm::vec2 c, float r);
void Lock(Image& img, glm::vec2 c, float r);
void Check(Image& img, glm::vec2 c, float r, const Rgba& colour);
void Vibrate(Image& img, glm::vec2 c, float r);
void Slash(Image& img, glm::vec2 c, float r);
// White glyphs with a soft shadow, for round buttons.
void Replay(Image& img, glm::vec2 c, float r);
void Next(Image& img, glm::vec2 c, float r);
void Close(Image& img, glm::vec2 c, float r);
void Levels(Image& img, glm::vec2 c, float r);
void Tap(Image& img, glm::vec2 c, float r);

}  // namespace genassets::icons
