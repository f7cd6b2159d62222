#pragma once

#include <functional>
#include <vector>

#include "tools/genassets/Output.h"
#include "tools/genassets/Text.h"

// One function per family of assets; each writes its files under the output folder.
namespace genassets {

int BackgroundCount();
void GenerateBackground(Output& out, int index);  // Textures/bg_N
void GenerateBlackBackground(Output& out);        // Textures/black_bg
void GenerateParticles(Output& out);              // Textures/particle_*
void GenerateRichSheet(Output& out);              // Sprites/rich_sheet.png + .json
void GenerateUi(Output& out, const Font& font);   // UI/*
void GeneratePaint(Output& out);                  // Paint/*
void GenerateGameIcon(Output& out);               // Icon/*
void GenerateSounds(Output& out);                 // Sounds/*

// Every generator as an independent job (each writes files no other job writes), in a fixed order.
struct Job {
    std::function<void(Output&)> run;
};
std::vector<Job> AllJobs(const Font* font);

}  // namespace genassets
