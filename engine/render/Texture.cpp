/*
 * Keeps a texture's RGBA8 pixels in memory, rows from the bottom up, and mirrors them in a GL
 * texture made on demand. An opened PNG stays encoded until something needs its pixels, and Decode
 * is the gate that reads and writes go through. Edits change only the memory copy; Apply or
 * ApplyRegion sends them to an existing GL texture, while GlHandle makes one from the current
 * pixels when the context has none. The device generation stored with the handle tells whether it
 * belongs to the present context.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShownOutline.h"

namespace engine {

uint8_t Color32::Channel(float v) {
    // The paint layer converts a texel per stamped pixel, so this stays clear of a libm call: the
    // fraction of a non-negative float is exact, and rounding it up at one half is what lround does.
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // For v = 0.5, scaled is 127.5: whole is 127 and the remainder of 0.5 rounds it up to 128.
    const int whole = static_cast<int>(scaled);
    return static_cast<uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

Color32 Color32::FromColor(const Vec4& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Vec4 Color32::ToColor() const {
    return Vec4(r, g, b, a) / 255.0f;
}

void Texture::SetFilter(FilterMode mode) {
    // Once set, the flag stays set until ApplySampling reaches GL, even if the mode is switched
    // back in between.
    m_samplingDirty = m_samplingDirty || mode != m_filter;
    m_filter = mode;
}

void Texture::SetWrap(WrapMode mode) {
    m_samplingDirty = m_samplingDirty || mode != m_wrap;
    m_wrap = mode;
}

void Texture::ApplySampling(unsigned handle) {
    // With no handle the flag is left set, so modes chosen before the GL texture exists are not
    // lost.
    if (!m_samplingDirty || !handle)
        return;
    glBindTexture(GL_TEXTURE_2D, handle);
    GLint filter = m_filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = m_wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    m_samplingDirty = false;
}

namespace {

// Copies RGBA8 rows of width x height from one image into another of the same size, turning them
// upside down when flip is set (top-down images against our bottom-up textures).
void CopyRows(const std::vector<uint8_t>& from, int width, int height, bool flip, std::vector<uint8_t>& to) {
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // In a flipped image of height 3, row 0 is read from row 2. The two vectors must be
        // distinct, or later rows would read ones already overwritten.
        const int source = flip ? height - 1 - y : y;
        std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(source * row), row,
                    to.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
}

}  // namespace

Texture2D::Texture2D(int width, int height, Color32 fill) {
    // Negative sizes count as 0. The resize zero-fills, so without a fill the texture starts as
    // transparent black.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    if (fill != Color32{})
        Fill(fill);
}

Texture2D::~Texture2D() {
    // A handle from an older generation is not deleted: in the present context the same number may
    // name another texture.
    if (m_handle && m_generation == GraphicsDevice::Generation() && GraphicsDevice::IsReady()) {
        glDeleteTextures(1, &m_handle);
    }
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, const std::vector<uint8_t>& rgba,
                                                 bool rowsTopDown) {
    // The byte count must match exactly, because CopyRows does no bounds checks of its own.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return nullptr;
    auto texture = std::make_shared<Texture2D>(width, height);
    CopyRows(rgba, width, height, rowsTopDown, texture->m_pixels);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromPNGBytes(const std::vector<uint8_t>& bytes,
                                                   const std::string& name) {
    std::string error;
    auto image = ImageFile::Decode(bytes, &error);
    if (!image) {
        Log::System(LogLevel::Error, fmt::format("Texture {} refused: {}", name, error));
        return nullptr;
    }
    auto texture = FromPixels(image->width, image->height, image->rgba, true);
    if (texture)
        texture->SetName(name);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::filesystem::path& path) {
    std::string error;
    auto image = ImageFile::Load(path, &error);
    if (!image) {
        Log::System(LogLevel::Error, fmt::format("Texture {} refused: {}", path.string(), error));
        return nullptr;
    }
    auto texture = FromPixels(image->width, image->height, image->rgba, true);
    if (texture)
        texture->SetName(path.stem().string());
    return texture;
}

// Reads only the size from the header and keeps the encoded bytes, so a bad header fails here but
// damaged pixel data shows up later, in Decode.
std::shared_ptr<Texture2D> Texture2D::OpenPNG(const std::filesystem::path& path) {
    std::string error;
    auto bytes = ImageFile::ReadBytes(path, &error);
    int width = 0, height = 0;
    if (!bytes || !ImageFile::ReadSize(*bytes, width, height, &error)) {
        Log::System(LogLevel::Error, fmt::format("Texture {} refused: {}", path.string(), error));
        return nullptr;
    }
    // Built as 0 x 0 so that no pixel memory is allocated yet; the real size is set directly
    // afterwards.
    auto texture = std::make_shared<Texture2D>(0, 0);
    texture->m_width = width;
    texture->m_height = height;
    texture->m_encoded = std::move(*bytes);
    texture->SetName(path.stem().string());
    return texture;
}

// Const, yet it fills the pixels on first need; later calls return them at once because m_encoded
// is empty by then.
std::vector<uint8_t>& Texture2D::Decode() const {
    if (m_encoded.empty())
        return m_pixels;
    std::string error;
    auto image = ImageFile::Decode(m_encoded, &error);
    // Cleared before the result is checked, so a failed decode is logged once and not retried. The
    // pixels already have the header's size by then, which keeps callers' indexing in range.
    m_encoded = {};
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    if (!image || image->width != m_width || image->height != m_height) {
        Log::System(LogLevel::Error,
                    fmt::format("Texture {}: its pixels could not be decoded ({}); it stays transparent",
                                m_name, image ? "the size differs from its header" : error));
        return m_pixels;
    }
    CopyRows(image->rgba, m_width, m_height, true, m_pixels);
    return m_pixels;
}

std::shared_ptr<Texture2D> Texture2D::Clone() const {
    auto copy = std::make_shared<Texture2D>(m_width, m_height);
    // Decodes the source if it was still encoded. The handle is not copied: the clone gets its own
    // GL texture on its first GlHandle.
    copy->m_pixels = Decode();
    copy->m_name = m_name;
    copy->m_filter = m_filter;
    copy->m_wrap = m_wrap;
    return copy;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    // Built on the first call and shared by all callers, so a change to it would show wherever it
    // is used.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, Color32{255, 255, 255, 255});
        t->SetName("white");
        return t;
    }();
    return white;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (m_width == 0 || m_height == 0)
        return {};
    // Positions outside read the nearest edge texel, which GetPixelBilinear relies on; SetPixel
    // ignores such positions instead.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const uint8_t* p = &Decode()[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* p = &Decode()[(static_cast<size_t>(y) * m_width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Vec4 Texture2D::GetPixelBilinear(float u, float v) const {
    if (m_width == 0 || m_height == 0)
        return Vec4(0.0f);
    // Texel centres lie at halves: with width 4, u = 0.5 gives 1.5, an even mix of texels 1 and 2.
    // At u = 0 it gives -0.5, so x0 is -1 and GetPixel clamps it to 0. The wrap mode plays no
    // part.
    float fx = std::clamp(u, 0.0f, 1.0f) * m_width - 0.5f;
    float fy = std::clamp(v, 0.0f, 1.0f) * m_height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Vec4 a = glm::mix(GetPixel(x0, y0).ToColor(), GetPixel(x0 + 1, y0).ToColor(), tx);
    Vec4 b = glm::mix(GetPixel(x0, y0 + 1).ToColor(), GetPixel(x0 + 1, y0 + 1).ToColor(), tx);
    return glm::mix(a, b, ty);
}

void Texture2D::Fill(Color32 c) {
    // Whole texels at a time, which the compiler turns into wide stores.
    uint32_t texel = 0;
    // Relies on Color32 being four bytes in the order r, g, b, a, the layout of a texel.
    std::memcpy(&texel, &c, sizeof texel);
    m_encoded = {};  // every pixel is overwritten: nothing to decode
    m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    uint8_t* out = m_pixels.data();
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        std::memcpy(out + i, &texel, sizeof texel);
}

void Texture2D::Resize(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // The old contents are dropped, encoded or not, and the texture becomes transparent black at
    // the new size.
    m_encoded = {};
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    // The GPU copy is remade at the new size.
    if (m_handle && m_generation == GraphicsDevice::Generation() && GraphicsDevice::IsReady()) {
        glDeleteTextures(1, &m_handle);
    }
    // Zeroed even when nothing was deleted, so the next GlHandle allocates storage at the new
    // size.
    m_handle = 0;
}

std::vector<uint8_t> Texture2D::PixelsTopDown() const {
    // Decode must run first: the next line reads m_pixels directly.
    std::vector<uint8_t> out(Decode().size());
    CopyRows(m_pixels, m_width, m_height, true, out);
    return out;
}

void Texture2D::Apply() {
    ApplyRegion(0, 0, m_width, m_height);
}

void Texture2D::ApplyRegion(int x, int y, int width, int height) {
    // Clips the region to the texture: x = -2 with width 5 becomes columns 0 to 2.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, m_width), y1 = std::min(y + height, m_height);
    if (x1 <= x0 || y1 <= y0)
        return;
    // Without a live GPU copy there is nothing to update: the copy is made from the pixels when needed.
    if (!GraphicsDevice::IsReady() || !m_handle || m_generation != GraphicsDevice::Generation())
        return;
    Upload(x0, y0, x1 - x0, y1 - y0);
}

void Texture2D::Upload(int x, int y, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, m_handle);
    // The source rows are a full texture width apart even when the region is narrower. It is set
    // back to 0 below because this is context-wide state that would skew other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, m_width);
    const uint8_t* first = Decode().data() + (static_cast<size_t>(y) * m_width + x) * 4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // ShownOutline compares this running total to notice that the texels have changed.
    m_uploadedTexels += static_cast<int64_t>(width) * height;
}

// Needs the handle's context to be current. Returns 0 without graphics or for an empty texture. It
// may bind the texture to the active unit and leave it bound.
unsigned Texture2D::GlHandle() {
    if (!GraphicsDevice::IsReady() || m_width == 0 || m_height == 0)
        return 0;
    if (m_handle && m_generation == GraphicsDevice::Generation()) {
        ApplySampling(m_handle);
        return m_handle;
    }
    // Made in an older context, or never: make it from the CPU pixels.
    glGenTextures(1, &m_handle);
    m_generation = GraphicsDevice::Generation();
    glBindTexture(GL_TEXTURE_2D, m_handle);
    // Allocates storage only; Upload then fills it and counts the texels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    Upload(0, 0, m_width, m_height);
    // A new GL texture starts with a minifying filter that expects mipmaps. Only level 0 exists
    // here, so the parameters must be set even if the modes never changed.
    m_samplingDirty = true;
    ApplySampling(m_handle);
    return m_handle;
}

bool Texture2D::ReadPixels(int x, int y, int width, int height, int destX, int destY) {
    if (!GraphicsDevice::IsReady() || width <= 0 || height <= 0)
        return false;
    // Rows arrive bottom-up, the same order as the pixels here, so no flip is needed.
    std::vector<uint8_t> rect = RenderTarget::ReadPixelsBottomUp(x, y, width, height);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const uint8_t* p = &rect[(static_cast<size_t>(row) * width + col) * 4];
            // SetPixel drops whatever falls outside the texture. Only the memory copy changes, so
            // Apply is needed before an existing GL texture shows it.
            SetPixel(destX + col, destY + row, {p[0], p[1], p[2], p[3]});
        }
    }
    return true;
}

const std::vector<Vec2>& Texture2D::ShownOutline() const {
    // Recomputed only after an upload, so SetPixel or Fill alone leaves the cached outline as it
    // was. An empty result is cached too, which avoids rescanning on every call.
    if (m_outlineUploaded != m_uploadedTexels) {
        m_outlineUploaded = m_uploadedTexels;
        // The qualifier is needed because the member of the same name hides the free function.
        m_outline = engine::ShownOutline(*this, 0, 0, m_width, m_height);
    }
    return m_outline;
}

}  // namespace engine
