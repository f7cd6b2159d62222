/*
 * Turns a recipe tag file into a checked Recipe, or logs one reason and returns nothing.
 * LoadRecipe starts from the struct's defaults and lets each tag that is present overwrite its
 * field through the Read helpers, which test the value first. All the checks share one string,
 * why: while it is empty the recipe is good, and the single test at the end decides. ListRecipes
 * only finds the files and opens none of them.
 */
#include "tools/bake/Recipe.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/tagfile/TagFile.h"
#include "tools/bake/Finish.h"
#include "tools/bake/Profile.h"

namespace bake {

namespace {

void Refuse(const std::filesystem::path& file, const std::string& why) {
    engine::Log::System(engine::LogLevel::Error,
                        fmt::format("bake: recipe {} refused: {}", file.string(), why));
}

// A float tag within [lo, hi]; absent tags keep the default.
bool ReadFloat(const KR::TagDir& root, const char* name, float lo, float hi, float& value, std::string& why) {
    // An absent tag counts as success, so a recipe needs to name only what differs from the
    // defaults.
    const KR::TagLine* line = root.GetTag(name);
    if (!line)
        return true;
    float v = 0;
    // The range test is written as a negated "inside" so that NaN, which fails every comparison,
    // is refused too. The number goes through a local, so a refused tag leaves value as it was.
    if (!line->GetArgFloat(0, v) || !(v >= lo && v <= hi)) {
        why = fmt::format("{} must be a number from {} to {}", name, lo, hi);
        return false;
    }
    value = v;
    return true;
}

bool ReadInt(const KR::TagDir& root, const char* name, int lo, int hi, int& value, std::string& why) {
    const KR::TagLine* line = root.GetTag(name);
    if (!line)
        return true;
    int32_t v = 0;
    if (!line->GetArgInt(0, v) || v < lo || v > hi) {
        why = fmt::format("{} must be a whole number from {} to {}", name, lo, hi);
        return false;
    }
    value = v;
    return true;
}

// Unlike the number readers this one has no range check: whatever GetArgColor accepts is kept.
bool ReadColor(const KR::TagDir& root, const char* name, glm::vec4& value, std::string& why) {
    const KR::TagLine* line = root.GetTag(name);
    if (!line)
        return true;
    if (!line->GetArgColor(0, value)) {
        why = fmt::format("{} must be a colour [r g b a]", name);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Recipe> LoadRecipe(const std::filesystem::path& file) {
    KR::TagFile tags;
    if (tags.Load(file.string()) != 0) {
        Refuse(file, "not a readable tag file");
        return std::nullopt;
    }
    const KR::TagDir& root = tags.Root();
    Recipe r;
    r.name = file.stem().string();
    // rfind with position 0 can match only at the start of the name, so this is a prefix test:
    // SLevel2 is special, Level7 is not.
    r.special = r.name.rfind("SLevel", 0) == 0;
    std::string why;
    if (root.Name() != "Recipe")
        why = "the file must start with the block Recipe";

    if (const KR::TagLine* family = root.GetTag("family")) {
        family->GetArgString(0, r.family);
        if (!Profile::IsKnownFamily(r.family))
            why = fmt::format("unknown family \"{}\"", r.family);
    }
    // ReadInt works on int, so the unsigned seed takes a detour through one; the limit 0x7fffffff
    // keeps the cast back lossless.
    int seed = int(r.seed);
    // The chain stops at the first bad value, so why keeps that value's message. It does not start
    // at all when the block name or family was already refused, and numbers is then false as well.
    const bool numbers =
        why.empty() && ReadFloat(root, "height", 0.3f, 6.0f, r.height, why) &&
        ReadFloat(root, "radius", 0.2f, 3.0f, r.radius, why) &&
        ReadFloat(root, "foot", 0.1f, 1.2f, r.foot, why) &&
        ReadFloat(root, "neck", 0.1f, 1.2f, r.neck, why) &&
        ReadFloat(root, "belly", 0.1f, 0.9f, r.belly, why) &&
        ReadFloat(root, "lip", 0.1f, 1.5f, r.lip, why) && ReadFloat(root, "wall", 0.02f, 0.3f, r.wall, why) &&
        ReadInt(root, "shards", 3, 48, r.shards, why) && ReadInt(root, "rows", 1, 12, r.rows, why) &&
        ReadInt(root, "rowsPerGroup", 1, 12, r.rowsPerGroup, why) &&
        ReadInt(root, "seed", 0, 0x7fffffff, seed, why) && ReadColor(root, "clay", r.clay, why) &&
        ReadColor(root, "fired", r.fired, why);
    r.seed = uint32_t(seed);
    // The checks between fields run only once each field has passed its own range. The default
    // wall of 0.07 needs a radius of at least about 0.35, so a recipe for a smaller pot must also
    // set a thinner wall.
    if (numbers && r.wall > 0.2f * r.radius)
        why = "wall is too thick for the radius (at most a fifth)";
    // The defaults just pass: 2 rows * 3 = 6 shards. A recipe that asks for 3 shards must also set
    // rows to 1.
    if (numbers && r.rows * 3 > r.shards)
        why = "every row needs at least three shards";

    // The lists are checked even when something failed before, and a bad entry replaces the
    // earlier reason, so the log names the last problem found here.
    if (const KR::TagLine* pattern = root.GetTag("pattern")) {
        for (int i = 0; i < pattern->ArgCount(); ++i) {
            std::string word;
            pattern->GetArgString(i, word);
            if (!IsKnownMotif(word))
                why = fmt::format("unknown pattern \"{}\"", word);
            r.pattern.push_back(word);
        }
    }
    if (const KR::TagLine* palette = root.GetTag("palette")) {
        for (int i = 0; i < palette->ArgCount(); ++i) {
            glm::vec4 c;
            if (!palette->GetArgColor(i, c))
                why = "palette must be a list of colours [r g b a]";
            r.palette.push_back(c);
        }
    }
    if (!why.empty()) {
        Refuse(file, why);
        return std::nullopt;
    }
    return r;
}

std::vector<std::filesystem::path> ListRecipes(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code form gives an empty range when the folder cannot be opened, so a missing
    // folder yields an empty list instead of an exception. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".tag")
            files.push_back(entry.path());
    // Paths compare as text, not by number: Level10.tag comes before Level2.tag.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace bake
