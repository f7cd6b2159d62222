#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace bake {

// One template's recipe: what the baker needs to make the pot, its shards and its finished look.
struct Recipe {
    std::string name;             // template name, taken from the file name (Level7, SLevel2)
    std::string family = "vase";  // lathe profile family (Profile.h)
    float height = 2.4f;          // pot height, metres
    float radius = 0.8f;          // widest outer radius
    float foot = 0.4f;            // foot radius / widest radius
    float neck = 0.45f;           // narrowest radius above the belly / widest radius
    float belly = 0.45f;          // height of the widest point / height
    float lip = 0.55f;            // rim radius / widest radius
    float wall = 0.07f;           // wall thickness
    int shards = 6;               // shards of the wall (the base piece not counted)
    int rows = 2;                 // rows of shards up the wall
    int rowsPerGroup = 1;         // rows offered together as one group
    uint32_t seed = 1;
    glm::vec4 clay{0.72f, 0.47f, 0.34f, 1.0f};
    glm::vec4 fired{0.80f, 0.42f, 0.26f, 1.0f};
    std::vector<std::string> pattern;  // finish motifs, bottom to top (Finish.h)
    std::vector<glm::vec4> palette;    // finish colours: glaze, ink, accent...
    bool special = false;              // the name starts with "SLevel"
};

// Reads a recipe file. On a malformed file, logs why (naming the file and the line) and returns none.
std::optional<Recipe> LoadRecipe(const std::filesystem::path& file);

// Every recipe in a folder, sorted by name (so output order never depends on the file system).
std::vector<std::filesystem::path> ListRecipes(const std::filesystem::path& folder);

}  // namespace bake
