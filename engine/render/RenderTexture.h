#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

// A texture the GPU draws into (RGBA8 colour plus a depth buffer). Its GPU objects are made when
// first used with a context; without graphics it stays a size and a name, and drawing into it does
// nothing.
class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height, bool withDepth = true);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    unsigned GlHandle() override;
    // The framebuffer that draws into it; 0 without graphics.
    unsigned Framebuffer();
    bool HasDepth() const { return m_withDepth; }

  private:
    bool Make();
    bool m_withDepth;
    unsigned m_color = 0;
    unsigned m_depth = 0;
    unsigned m_fbo = 0;
    int m_generation = 0;
};

// Where drawing goes: the frame (none) or a render texture. Read-back reads the active target.
class RenderTarget {
  public:
    static void SetActive(RenderTexture* target);
    static RenderTexture* Active();
    static int Width();
    static int Height();
    // Clears the active target.
    static void Clear(bool color, bool depth, const Vec4& background);
    // A rectangle of the active target (pixels from the bottom-left), rows bottom-up; clipped
    // texels are transparent black. Empty without graphics.
    static std::vector<uint8_t> ReadPixelsBottomUp(int x, int y, int width, int height);
};

}  // namespace engine
