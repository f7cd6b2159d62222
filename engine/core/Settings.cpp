/*
 * Looks a setting up in two layers: texts set at run time by Override come first, then the JSON
 * object that File reads once and keeps until Reload. RuleOf picks the rule, a declared one before
 * the kind of the file's value, and both Check and the typed reads hold a number against it
 * through Misfit. Check refuses a bad value before it is set; GetNumber and GetInt fall back to
 * the caller's default with a warning. All of this shares one SettingsState in a process slot, so
 * it survives a run's reset.
 */
#include "engine/core/Settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The engine's own settings that have no shipped value.
std::map<std::string, SettingRule, std::less<>> EngineSettings() {
    // Each rule reads kind, min, max, choices. The choices narrow the range: 3 lies within 1 to 8
    // but is refused for renderSamples.
    return {{"renderSamples", {SettingRule::Kind::Integer, 1, 8, {1, 2, 4, 8}}},
            {"renderEdgeFilter", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"renderEdgeOutlines", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"renderPinRasterizer", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"renderKeepBackdrop", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"renderKeepScenery", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"renderGlowLayer", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"renderGlowOnProcessor", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"splitPixelWork", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"renderUiSoftLayer", {SettingRule::Kind::Integer, 0, 1, {0, 1}}},
            {"renderVertexLighting", {SettingRule::Kind::Integer, 0, 1, {0, 1}}}};
}

struct SettingsState {
    // None means not read yet, while an empty object means read with nothing usable in it.
    std::optional<nlohmann::json> file;
    std::map<std::string, std::string, std::less<>> overrides;
    // Starts with the engine's own rules, so they hold before any Declare call.
    std::map<std::string, SettingRule, std::less<>> declared = EngineSettings();
};

SettingsState& State() {
    return Runtime::Process<SettingsState>(Runtime::ProcessSlot::Settings);
}

const nlohmann::json& File() {
    SettingsState& state = State();
    if (!state.file) {
        // Set before the search, so a missing or malformed file leaves an empty object and is not
        // looked for again on every read.
        state.file = nlohmann::json::object();
        auto path = AssetPaths::Find("Settings/App.json");
        if (path) {
            std::ifstream in(*path);
            // With exceptions off, a syntax error or an unreadable stream gives a discarded value,
            // which is not an object and so ends in the error branch.
            auto parsed = nlohmann::json::parse(in, nullptr, false);
            if (parsed.is_object()) {
                state.file = std::move(parsed);
            } else {
                Log::System(LogLevel::Error, "Settings/App.json is not a JSON object; using defaults");
            }
        }
    }
    return *state.file;
}

// The pointer leads into the kept JSON object, so it must not be held across a Reload.
const nlohmann::json* FileValue(std::string_view key) {
    const auto& file = File();
    auto found = file.find(std::string(key));
    return found == file.end() ? nullptr : &*found;
}

// A whole text as a finite number.
std::optional<double> ParseNumber(std::string_view text) {
    std::string s(text);
    try {
        size_t used = 0;
        double value = std::stod(s, &used);
        // stod stops at the first character it cannot use, so "1.5x" uses 3 of 4 and is refused.
        // It also skips leading blanks and accepts "inf" and "nan", hence the other two tests.
        // Reading s[0] is fine, as an empty text has already thrown.
        if (used != s.size() || !std::isfinite(value) || std::isspace(static_cast<unsigned char>(s[0])))
            return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// The wording for refusals. Choices win over the range: renderSamples gives "a whole number, one
// of 1, 2, 4, 8", while an Integer from 0 to 10 without choices gives "a whole number from 0 to
// 10".
std::string Describe(const SettingRule& rule) {
    std::string kind = rule.kind == SettingRule::Kind::Integer  ? "a whole number"
                       : rule.kind == SettingRule::Kind::Number ? "a number"
                       : rule.kind == SettingRule::Kind::Switch ? "0 or 1"
                                                                : "a text";
    if (!rule.choices.empty()) {
        std::string list;
        for (double c : rule.choices)
            list += (list.empty() ? "" : ", ") + fmt::format("{:g}", c);
        return kind + ", one of " + list;
    }
    const bool bounded =
        rule.min > std::numeric_limits<double>::lowest() || rule.max < std::numeric_limits<double>::max();
    if ((rule.kind == SettingRule::Kind::Integer || rule.kind == SettingRule::Kind::Number) && bounded)
        return fmt::format("{} from {:g} to {:g}", kind, rule.min, rule.max);
    return kind;
}

// Why value does not fit rule, or empty when it does.
std::string Misfit(const SettingRule& rule, double value) {
    if (rule.kind == SettingRule::Kind::Integer || rule.kind == SettingRule::Kind::Switch) {
        // The int limits apply even when the rule sets no range of its own, so 2.5 and 3000000000
        // both fail here.
        if (value != std::floor(value) || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            return "expected " + Describe(rule);
        }
    }
    if (rule.kind == SettingRule::Kind::Switch && value != 0 && value != 1)
        return "expected " + Describe(rule);
    if (!rule.choices.empty() &&
        std::find(rule.choices.begin(), rule.choices.end(), value) == rule.choices.end())
        return "expected " + Describe(rule);
    if (value < rule.min || value > rule.max)
        return "expected " + Describe(rule);
    return {};
}

// The value under key as a number that fits its rule, or none with the reason in why.
std::optional<double> CheckedNumber(std::string_view key, std::string& why, bool& present) {
    // For an undeclared key the rule comes from the file even when the value is an override: if
    // the file holds 3, an override of 2.5 is refused.
    const SettingRule rule = Settings::RuleOf(key);
    // Lets the callers tell a refused value, which they log, from an absent one, which quietly
    // gives the default.
    present = true;
    std::optional<double> value;
    std::string shown;
    auto it = State().overrides.find(key);
    // An override hides the file's value even when it turns out bad; there is no second try with
    // the file.
    if (it != State().overrides.end()) {
        shown = it->second;
        value = ParseNumber(it->second);
    } else if (const nlohmann::json* v = FileValue(key)) {
        // The JSON form keeps the quotes of a text. A text in the file is never parsed as a
        // number, so "5" in quotes is refused.
        shown = v->dump();
        if (v->is_number())
            value = v->get<double>();
        else if (v->is_boolean())
            value = v->get<bool>() ? 1.0 : 0.0;
    } else {
        present = false;
        return std::nullopt;
    }
    if (!value) {
        why = fmt::format("'{}' is not a number", shown);
        return std::nullopt;
    }
    // A Text rule sets no limits on numbers, so any finite one passes.
    why = rule.kind == SettingRule::Kind::Text ? std::string() : Misfit(rule, *value);
    if (!why.empty()) {
        why = fmt::format("'{}': {}", shown, why);
        return std::nullopt;
    }
    return value;
}

}  // namespace

void Settings::Declare(std::string key, SettingRule rule) {
    // Replaces an earlier rule for the key, the engine's own included.
    State().declared[std::move(key)] = std::move(rule);
}

bool Settings::IsKnown(std::string_view key) {
    // An override alone does not make a key known.
    return State().declared.count(key) != 0 || FileValue(key) != nullptr;
}

SettingRule Settings::RuleOf(std::string_view key) {
    if (auto it = State().declared.find(key); it != State().declared.end())
        return it->second;
    // Only the kind is taken from the file; the range stays at its widest and there are no
    // choices. A file value of 5 gives Integer, 5.0 gives Number.
    SettingRule rule;
    if (const nlohmann::json* v = FileValue(key)) {
        if (v->is_boolean())
            rule.kind = SettingRule::Kind::Switch;
        else if (v->is_number_integer())
            rule.kind = SettingRule::Kind::Integer;
        else if (v->is_number())
            rule.kind = SettingRule::Kind::Number;
    }
    return rule;
}

bool Settings::Check(std::string_view key, std::string_view value, std::string& error) {
    if (!IsKnown(key)) {
        error = fmt::format("unknown setting '{}'", key);
        return false;
    }
    const SettingRule rule = RuleOf(key);
    if (rule.kind == SettingRule::Kind::Text)
        return true;
    std::optional<double> number = ParseNumber(value);
    std::string why = number ? Misfit(rule, *number) : "expected " + Describe(rule);
    if (why.empty())
        return true;
    error = fmt::format("setting {} = '{}' refused: {}", key, value, why);
    return false;
}

// Asks for a value, not a rule: a key that is only declared is known but not had.
bool Settings::Has(std::string_view key) {
    if (State().overrides.count(key) != 0)
        return true;
    return FileValue(key) != nullptr;
}

// No rule is applied here, so an override comes back exactly as it was set.
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = State().overrides.find(key);
    if (it != State().overrides.end())
        return it->second;
    const nlohmann::json* found = FileValue(key);
    if (found == nullptr)
        return std::string(defaultValue);
    if (found->is_string())
        return found->get<std::string>();
    // Other kinds come back as their JSON text, such as 5 or true.
    return found->dump();
}

double Settings::GetNumber(std::string_view key, double defaultValue) {
    std::string why;
    bool present = false;
    std::optional<double> value = CheckedNumber(key, why, present);
    if (value)
        return *value;
    if (present)
        Log::System(LogLevel::Warning,
                    fmt::format("Setting {} {} ignored; using {:g}", key, why, defaultValue));
    return defaultValue;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    std::string why;
    bool present = false;
    std::optional<double> value = CheckedNumber(key, why, present);
    // A Number or Text rule can let 2.5 or 3000000000 through. Casting a value outside the int
    // range is undefined, so it is dropped here and reported like any other refusal.
    if (value && (*value != std::floor(*value) || *value < std::numeric_limits<int>::min() ||
                  *value > std::numeric_limits<int>::max())) {
        why = fmt::format("'{:g}': expected a whole number", *value);
        value.reset();
    }
    if (value)
        return static_cast<int>(*value);
    if (present)
        Log::System(LogLevel::Warning,
                    fmt::format("Setting {} {} ignored; using {}", key, why, defaultValue));
    return defaultValue;
}

void Settings::Override(std::string_view key, std::string_view value) {
    // Stored unchecked; callers that want a refusal up front call Check first.
    State().overrides[std::string(key)] = std::string(value);
}

void Settings::ClearOverrides() {
    State().overrides.clear();
}

void Settings::Reload() {
    // Only forgets the file: overrides and declared rules stay.
    State().file.reset();
}

}  // namespace engine
