#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/genassets/Image.h"

namespace genassets {

// Rasterizes short captions (badges, the sold stamp) with a font from Debian's font packages.
class Font {
  public:
    // The first font among the game's choices that exists on this machine (Comfortaa Bold, then
    // DejaVu Sans Bold), or none with a logged reason.
    static std::unique_ptr<Font> LoadDefault();
    ~Font();

    // Coverage of text set at pixelSize, centred on (cx, cy) (the middle of the capitals' height).
    // tracking adds pixels between letters.
    void Render(Mask& mask, std::string_view text, float pixelSize, float cx, float cy,
                float tracking = 0) const;
    // Width of the text in pixels at pixelSize.
    float Measure(std::string_view text, float pixelSize, float tracking = 0) const;

    const std::string& Path() const { return m_path; }

  private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string path);
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
};

}  // namespace genassets
