#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine::ui {

class Font;

// Fonts by name, from the asset folder ("Fonts/NAME.ttf") or from the fonts installed with Debian's
// packages (fonts-comfortaa, fonts-dejavu-core). A missing font is refused once with a logged reason.
class Fonts {
  public:
    // The game's friendly rounded bold face, and the plain face for small text.
    static constexpr const char* kGame = "Comfortaa-Bold";
    static constexpr const char* kPlain = "DejaVuSans";

    static std::shared_ptr<Font> Get(const std::string& name);
    // Where a font of this name would be read from; none when no such file exists.
    static std::optional<std::filesystem::path> Locate(const std::string& name);
    // Makes a name refer to a font file (before its first use).
    static void Register(const std::string& name, const std::filesystem::path& file);
    // Forgets opened fonts and earlier refusals.
    static void Reset();
};

}  // namespace engine::ui
