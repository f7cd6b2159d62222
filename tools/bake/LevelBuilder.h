#pragma once

#include "tools/bake/Profile.h"
#include "tools/bake/Recipe.h"
#include "tools/bake/Template.h"

namespace bake {

// The paint-layer rows (0..479, bottom to rim) whose wall faces sideways enough for the spray gun,
// which aims from the front while the pot turns: outward normal within 60 degrees of horizontal.
int ReachablePaintRows(const Profile& profile);

// m_pixelCount: the spray stage ends at 1.05 x this many fully painted texels, so this is 80 % of
// the reachable texels over 1.05 (the player covers 80 % of what the gun can reach).
int PixelCount(const Profile& profile);

// Makes the whole template of a recipe: both copies of the pot with their level data, the
// materials and the textures.
Template BuildTemplate(const Recipe& recipe);

}  // namespace bake
