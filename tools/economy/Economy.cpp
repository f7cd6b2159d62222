/*
 * Reports what pots are worth and what selling them brings, using the game's own pricing code. Run
 * works in two passes: ReadPot loads each level's template, assembles the pot in a scratch scene
 * and copies its figures out; then SellPot is repeated for each level that could be read, and the
 * results are gathered into a table or JSON lines. The passes must stay apart, since ReadPot
 * resets the engine and the seed is set between them. Text and errors are appended to the caller's
 * strings, not printed.
 */
#include "tools/economy/Economy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GltfTemplate.h"
#include "game/GameKinds.h"
#include "game/level/LoadLevel.h"
#include "game/pottery/PotteryObject.h"
#include "game/screens/UIOffer.h"

namespace economy {
namespace {

using Potwise::UIOffer;

// The table has fixed columns for exactly three offers, and the "free" column uses index
// kOfferCount - 2, so changing this number means changing the report too.
constexpr int kOfferCount = 3;
// A given folder is the only place searched: a template missing there is not looked for in the
// game's assets.
std::optional<std::filesystem::path> FindTemplate(const std::string& name, const std::filesystem::path& dir) {
    const std::string file = name + ".gltf";
    if (!dir.empty()) {
        if (std::filesystem::exists(dir / file))
            return dir / file;
        return std::nullopt;
    }
    return engine::AssetPaths::Find("Levels/" + file);
}

}  // namespace

std::optional<PotInfo> ReadPot(int level, const std::filesystem::path& dir, std::string& error) {
    // The loader's choice: the level's own template, else its place in the cycle.
    int id = level;
    std::optional<std::filesystem::path> file;
    // Each miss replaces id by its wrapped number and tries again: without a Level37 template,
    // level 37 goes on to Level12. The limit of 64 ends the search when no template in the cycle
    // exists. Afterwards id belongs to the file that was found, which is why the template name is
    // later made from id and not from level.
    for (int tries = 0;
         tries < 64 && !(file = FindTemplate(Potwise::LoadLevel::GetLevelName(id, false), dir)); ++tries)
        id = Potwise::LoadLevel::WrapLevelNumber(id);
    if (!file) {
        error = fmt::format("level {}: no template Level{} and none in the cycle", level, level);
        return std::nullopt;
    }
    Potwise::RegisterGameKinds();
    auto prefab = engine::GltfTemplate::Load(*file, error, engine::GltfTemplate::Options{false});
    if (!prefab) {
        // The loader's message in error is read while the new text is being formatted, and only
        // then overwritten.
        error = fmt::format("level {}: {} refused: {}", level, file->string(), error);
        return std::nullopt;
    }
    // The assembled copy, set up as the play scene sets it up, priced by the pot itself.
    engine::Engine::Reset(0);
    engine::SceneManager::Register("Economy", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Economy");
    engine::GameObject* clone = engine::GameObject::Instantiate(prefab->Root());
    engine::Transform* potNode = clone->GetTransform()->Find("Pot");
    // A missing Pot node and a Pot node without the component both end as null and share one error
    // message.
    Potwise::PotteryObject* pot =
        potNode ? potNode->GetGameObject()->GetComponent<Potwise::PotteryObject>() : nullptr;
    if (!pot) {
        error = fmt::format("level {}: {} has no assembled pot (Pot)", level, file->string());
        engine::Engine::Reset(0);
        return std::nullopt;
    }
    pot->SetUp(false);
    PotInfo info;
    info.templateName = Potwise::LoadLevel::GetLevelName(id, false);
    info.shards = static_cast<int>(pot->m_parts.size());
    info.totalWeight = pot->m_totalWeight;
    info.value = pot->GetCoins();
    // The figures in info are copies, so they outlive the scene that this reset discards. The
    // failure path above resets as well, so no half-used scene is left for the next level.
    engine::Engine::Reset(0);
    return info;
}

Sale SellPot(int level, int cost) {
    Sale sale;
    sale.level = level;
    sale.cost = cost;
    sale.offers = UIOffer::GenerateOfferPrices(cost, level + 1, kOfferCount);
    // Badges are added in offer order, so badges[i] describes offers[i]; Run relies on the
    // matching indices.
    for (int price : sale.offers)
        sale.badges.push_back(UIOffer::DealName(UIOffer::DealOf(price, cost)));
    return sale;
}

bool ParseLevels(const std::string& text, int& first, int& last) {
    std::smatch m;
    // At most six digits per number keeps std::stoi within int. Spaces are allowed around the
    // numbers and the dash.
    static const std::regex range(R"(^\s*(\d{1,6})\s*(?:-\s*(\d{1,6}))?\s*$)");
    if (!std::regex_match(text, m, range))
        return false;
    first = std::stoi(m[1]);
    // A single "7" becomes 7 to 7. For "5-3" or "0" the outputs are already written when false is
    // returned, so callers must not use them then.
    last = m[2].matched ? std::stoi(m[2]) : first;
    return first >= 1 && last >= first;
}

int Run(const Options& options, std::string& out, std::string& errors) {
    int exitCode = 0;
    // The pots first: reading a template resets the engine, and with it the random generator.
    std::map<int, PotInfo> pots;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        std::string error;
        if (std::optional<PotInfo> pot = ReadPot(level, options.templates, error))
            pots[level] = *pot;
        else {
            // A level that cannot be read sets the exit code but does not stop the report; the
            // second pass skips it.
            errors += error + "\n";
            exitCode = 1;
        }
    }
    engine::Random::InitState(options.seed);
    // Running totals of the three ways of selling: the first offer, the last ordinary offer (the
    // player asks for every free offer), and the best offer (with a video).
    long long totalFirst = 0, totalLast = 0, totalBest = 0;
    int levels = 0;
    if (!options.jsonl) {
        out += fmt::format("Sales per level: {}, seed {}\n", options.sales, options.seed);
        out += fmt::format(
            "{:>5} {:>9} {:>6} {:>6} {:>5}  {:>9} {:>9} {:>9}  {:>14} {:>14}  {:>7} {:>7} {:>7}\n", "level",
            "template", "shards", "weight", "value", "offer 1", "offer 2", "best", "offer 1 b/g %",
            "offer 2 b/g %", "first", "free", "video");
    }
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        auto found = pots.find(level);
        if (found == pots.end())
            continue;
        const PotInfo* pot = &found->second;
        ++levels;
        int lo[kOfferCount], hi[kOfferCount];
        // The start values lie far outside normal prices, so the first sale replaces both lo and
        // hi.
        std::fill(lo, lo + kOfferCount, 1 << 30);
        std::fill(hi, hi + kOfferCount, -(1 << 30));
        int bad[kOfferCount] = {}, good[kOfferCount] = {};
        double sumFirst = 0, sumLast = 0, sumBest = 0;
        for (int s = 0; s < options.sales; ++s) {
            Sale sale = SellPot(level, pot->value);
            if (options.jsonl) {
                nlohmann::ordered_json line = {
                    {"level", level}, {"cost", sale.cost}, {"offers", sale.offers}, {"badges", sale.badges}};
                out += line.dump() + "\n";
            }
            for (int i = 0; i < kOfferCount; ++i) {
                lo[i] = std::min(lo[i], sale.offers[i]);
                hi[i] = std::max(hi[i], sale.offers[i]);
                // The comparison adds 1 or 0, which makes these counters of sales per badge.
                bad[i] += sale.badges[i] == "bad";
                good[i] += sale.badges[i] == "good";
            }
            sumFirst += sale.offers.front();
            // Index 1 of 3: the last offer before the one that costs a video.
            sumLast += sale.offers[kOfferCount - 2];
            sumBest += sale.offers.back();
        }
        // Keeps the divisions below defined if Run is called with no sales; the command line
        // itself demands at least one.
        const double n = std::max(options.sales, 1);
        // Each level's mean is rounded to whole coins before it is added, so two levels with a
        // mean of 10.4 total 20, not 21.
        totalFirst += std::llround(sumFirst / n);
        totalLast += std::llround(sumLast / n);
        totalBest += std::llround(sumBest / n);
        if (!options.jsonl) {
            auto range = [&](int i) { return fmt::format("{}-{}", lo[i], hi[i]); };
            // Gives percentages as bad/good: with 200 sales, 50 bad and 20 good ones read "25/10".
            // Ordinary deals are the remainder and are not shown.
            auto shares = [&](int i) {
                return fmt::format("{:.0f}/{:.0f}", 100.0 * bad[i] / n, 100.0 * good[i] / n);
            };
            out += fmt::format(
                "{:>5} {:>9} {:>6} {:>6.1f} {:>5}  {:>9} {:>9} {:>9}  {:>14} {:>14}  {:>7.1f} {:>7.1f} "
                "{:>7.1f}\n",
                level, pot->templateName, pot->shards, pot->totalWeight, pot->value, range(0), range(1),
                range(2), shares(0), shares(1), sumFirst / n, sumLast / n, sumBest / n);
        }
    }
    // JSON output gets no closing line, so each line stays one sale; a table without a single
    // readable level has no totals to give.
    if (!options.jsonl && levels > 0) {
        out += fmt::format(
            "Coins over {} levels (mean sale each): first offer {}, last free offer {}, best offer {}\n",
            levels, totalFirst, totalLast, totalBest);
    }
    return exitCode;
}

}  // namespace economy
