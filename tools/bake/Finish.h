#pragma once

#include <string>

#include "tools/bake/Profile.h"
#include "tools/bake/Recipe.h"
#include "tools/bake/Template.h"

namespace bake {

// Motifs a recipe's pattern may name: bands, meander, waves, dots, florals, chevrons, drips.
bool IsKnownMotif(const std::string& word);

// The raw clay grain, near white and tiling (the clay colour is the material colour, so the game's
// flash and tint work on it).
Image MakeClayImage(const Recipe& recipe);

// The finished look, 512 x 512 on the paint layer's mapping: glaze over the outer wall (rows 0..479
// from the bottom) with the recipe's motifs in bands, the inside glaze in the rows above.
Image MakeFinishImage(const Recipe& recipe, const Profile& profile);

}  // namespace bake
