/*
 * Turns font names into opened fonts and remembers both successes and refusals, so repeated
 * requests for a name neither reopen a file nor log again. Get tries the opened fonts, then the
 * refusals, and only then asks Locate for a path to open. Register and Reset edit the same table,
 * which is how a remembered outcome is dropped.
 */
#include "engine/ui/Fonts.h"

#include <fmt/format.h>

#include <map>
#include <system_error>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

const std::filesystem::path kSystemFonts = "/usr/share/fonts/truetype";

struct FontTable {
    std::map<std::string, std::shared_ptr<Font>> open;
    std::map<std::string, std::filesystem::path> registered;
    std::map<std::string, bool> refused;
};

FontTable& Table() {
    // Built on the first call and shared by every later one.
    static FontTable table;
    return table;
}

// A font name is a plain file name without extension.
bool IsPlainName(const std::string& name) {
    // The name is pasted into paths below, so separators and dot names are turned away.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

const char* PackageHint(const std::string& name) {
    if (name.rfind("Comfortaa", 0) == 0)
        return " (install the fonts-comfortaa package)";
    if (name.rfind("DejaVu", 0) == 0)
        return " (install the fonts-dejavu-core package)";
    return "";
}

}  // namespace

std::optional<std::filesystem::path> Fonts::Locate(const std::string& name) {
    FontTable& t = Table();
    // A registered name wins over both folders and skips the plain-name test.
    if (auto it = t.registered.find(name); it != t.registered.end())
        return it->second;
    if (!IsPlainName(name))
        return std::nullopt;
    if (auto asset = AssetPaths::Find("Fonts/" + name + ".ttf"))
        return asset;
    std::error_code ec;
    // Looks one folder down, as in dejavu/DejaVuSans.ttf. With ec, a missing root gives an empty
    // range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(kSystemFonts, ec)) {
        std::filesystem::path candidate = entry.path() / (name + ".ttf");
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::shared_ptr<Font> Fonts::Get(const std::string& name) {
    FontTable& t = Table();
    if (auto it = t.open.find(name); it != t.open.end())
        return it->second;
    if (t.refused.count(name))
        return nullptr;
    auto file = Locate(name);
    std::string error;
    std::shared_ptr<Font> font = file ? Font::Open(*file, &error) : nullptr;
    if (!font) {
        // The key alone marks the refusal.
        t.refused[name] = true;
        if (!file) {
            Log::System(LogLevel::Error,
                        fmt::format("Font \"{}\" not found in the assets' Fonts/ folder or under {}{}", name,
                                    kSystemFonts.string(), PackageHint(name)));
        } else {
            Log::System(LogLevel::Error, fmt::format("Font \"{}\" refused: {}", name, error));
        }
        return nullptr;
    }
    t.open[name] = font;
    return font;
}

void Fonts::Register(const std::string& name, const std::filesystem::path& file) {
    FontTable& t = Table();
    t.registered[name] = file;
    // Both outcomes go, so the next Get opens the new path; holders of the old font keep it.
    t.open.erase(name);
    t.refused.erase(name);
}

void Fonts::Reset() {
    FontTable& t = Table();
    // Registered paths survive a reset.
    t.open.clear();
    t.refused.clear();
}

}  // namespace engine::ui
