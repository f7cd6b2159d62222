#pragma once

#include <string>
#include <string_view>

namespace engine {

// Application settings: the shipped configuration in the asset file "Settings/App.json" (a flat JSON
// object of texts and numbers). Values can be overridden at run time (command line, tests).
class Settings {
  public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static double GetNumber(std::string_view key, double defaultValue = 0.0);
    static bool Has(std::string_view key);

    static void Override(std::string_view key, std::string_view value);
    static void ClearOverrides();
    // Reads the file again on the next access (after the asset roots changed).
    static void Reload();
};

}  // namespace engine
