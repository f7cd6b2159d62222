#pragma once

#include "tools/genassets/Output.h"
#include "tools/genassets/Text.h"

// One function per family of assets; each writes its files under the output folder.
namespace genassets {

void GenerateBackgrounds(Output& out);           // Textures/bg_N, Textures/black_bg
void GenerateParticles(Output& out);             // Textures/particle_*
void GenerateRichSheet(Output& out);             // Sprites/rich_sheet.png + .json
void GenerateUi(Output& out, const Font& font);  // UI/*
void GeneratePaint(Output& out);                 // Paint/*
void GenerateGameIcon(Output& out);              // Icon/*
void GenerateSounds(Output& out);                // Sounds/*

}  // namespace genassets
