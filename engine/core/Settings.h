#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a setting may hold. Values come in as text (the command line) or as JSON (the file).
struct SettingRule {
    enum class Kind { Text, Integer, Number, Switch };  // Switch: 0 or 1

    Kind kind = Kind::Text;
    double min = std::numeric_limits<double>::lowest();  // Integer and Number: both ends included
    double max = std::numeric_limits<double>::max();
    std::vector<double> choices;  // when not empty, the only values allowed
};

// Application settings: the shipped configuration in the asset file "Settings/App.json" (a flat JSON
// object of texts and numbers). Values can be overridden at run time (command line, tests).
//
// The known settings are the keys of the file (of the kind their value has there) and the keys code
// declares with Declare (settings without a shipped value, such as renderSamples). A command line
// checks every override with Check first: an unknown key, a value that is not of the setting's kind
// or out of its range is refused there. Typed reads never trust a value either: one that does not
// parse as the kind, or lies outside the range, gives the default with a logged refusal.
class Settings {
  public:
    static void Declare(std::string key, SettingRule rule);
    // The rule of a known key (declared, or from the file); Text for a key of neither.
    static bool IsKnown(std::string_view key);
    static SettingRule RuleOf(std::string_view key);
    // Whether value may be set under key; error says why not.
    static bool Check(std::string_view key, std::string_view value, std::string& error);

    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static double GetNumber(std::string_view key, double defaultValue = 0.0);
    // A whole number inside the int range (and the setting's own range, when it has one).
    static int GetInt(std::string_view key, int defaultValue);
    static bool Has(std::string_view key);

    static void Override(std::string_view key, std::string_view value);
    static void ClearOverrides();
    // Reads the file again on the next access (after the asset roots changed).
    static void Reload();
};

}  // namespace engine
