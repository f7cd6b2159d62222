/*
 * Defines the shared colours as inline constants, so every source that includes them refers to one
 * object per colour, and gives several hues a darker partner.
 */
#pragma once

#include "tools/genassets/Image.h"

// The game's warm palette: clay, terracotta, honey and cream, with a leafy green for "go".
namespace genassets::palette {

inline const Rgba kCream = Hex(0xFFF6E6);
inline const Rgba kCreamShade = Hex(0xF2DEC4);
inline const Rgba kClay = Hex(0xD9825B);
inline const Rgba kTerracotta = Hex(0xC2583A);
inline const Rgba kBrown = Hex(0x6B3B25);
inline const Rgba kDarkBrown = Hex(0x3E2418);
inline const Rgba kOrange = Hex(0xF7953B);
inline const Rgba kOrangeDark = Hex(0xD66A1F);
inline const Rgba kGold = Hex(0xFFD24A);
inline const Rgba kGoldDark = Hex(0xE0921C);
inline const Rgba kGreen = Hex(0x6CC24A);
inline const Rgba kGreenDark = Hex(0x3F8F2F);
inline const Rgba kRed = Hex(0xE2533F);
inline const Rgba kRedDark = Hex(0xA9321F);
inline const Rgba kGrey = Hex(0xB9ADA5);
inline const Rgba kGreyDark = Hex(0x857870);
// Written as raw channels rather than through Hex: they run from 0 to 1 with alpha last, so this
// is opaque white.
inline const Rgba kWhite = {1, 1, 1, 1};
inline const Rgba kShadow = Hex(0x40200C);

}  // namespace genassets::palette
