/*
 * Keeps a paint layer on the CPU and mirrors it to a texture. PaintOn places a splash around a
 * texture coordinate, raises the alpha of the texels under it, marks and counts those that become
 * full, and hands the touched rows to Upload. m_colors, m_alphas and the texture's pixels share
 * one index, x + 512 * y, and must stay in step.
 */
#include "game/stages/KRPaintTexOnTop.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "game/stages/SprayController.h"

namespace Potwise {

namespace {

constexpr int kTexels = KRPaintTexOnTop::textureWidth * KRPaintTexOnTop::textureHeight;

// The C++ remainder keeps the sign of v, so negatives are shifted up: -27 % 512 is -27, which
// becomes 485.
int Wrap(int v, int size) {
    const int r = v % size;
    return r < 0 ? r + size : r;
}

}  // namespace

void KRPaintTexOnTop::Awake() {
    m_texture = std::make_shared<engine::Texture2D>(textureWidth, textureHeight);
    m_texture->SetName("_SprayTex");
    m_colors.assign(kTexels, c_color);
    m_alphas.assign(kTexels, 0);
    m_texture->Fill(engine::Color32::FromColor(c_color));
    m_texture->Apply();
    // The name is global, so a second painter's Awake would replace this layer for every shader.
    engine::Material::SetGlobalTexture("_SprayTex", m_texture);
}

void KRPaintTexOnTop::PaintOn(const engine::Vec2& textureCoord, const SprayController& controller) {
    // Empty until Awake has run; a stamp before that is dropped.
    if (m_colors.empty())
        return;
    const int w = controller.m_splashTexWidth;
    const int h = controller.m_splashTexHeight;
    const std::vector<float>& alphas = controller.m_alphas;
    // Centres the stamp: u = 0.5 with a 64-texel splash starts at 256 - 32 = 224. Near an edge the
    // start may be negative, which Wrap takes care of.
    const int x0 = static_cast<int>(textureCoord.x * textureWidth) - w / 2;
    const int y0 = static_cast<int>(textureCoord.y * textureHeight) - h / 2;
    // The same origin as the last stamp paints nothing new.
    const engine::Vec2 origin(static_cast<float>(x0), static_cast<float>(y0));
    // Origins are whole texels, so a move of a single texel already gives 100 and paints.
    if (100.0f * glm::distance(origin, m_oldUV) < 10.0f)
        return;
    m_oldUV = origin;
    if (w < 1)
        return;

    std::vector<uint8_t> changedRows(textureHeight, 0);
    bool changed = false;
    std::vector<uint8_t>& pixels = m_texture->Pixels();
    // The wrapped rows of the stamp, worked out once rather than at every texel.
    std::vector<int> rows(static_cast<size_t>(h));
    for (int j = 0; j < h; ++j)
        rows[static_cast<size_t>(j)] = Wrap(y0 + j, textureHeight);
    for (int i = 0; i < w; ++i) {
        const int px = Wrap(x0 + i, textureWidth);
        // Columns start every w entries, the layout SprayController::ReadSplash writes; the two
        // must agree.
        const size_t column = static_cast<size_t>(i) * static_cast<size_t>(w);
        for (int j = 0; j < h; ++j) {
            const int py = rows[static_cast<size_t>(j)];
            const size_t index = Index(px, py);
            if (m_alphas[index])
                continue;
            engine::Vec4& c = m_colors[index];
            if (c.a > ALPHA_THRESHOLD) {
                m_alphas[index] = 1;
                ++m_whiteCount;
                continue;
            }
            // A table shorter than the splash counts as clear where it ends.
            const size_t k = column + static_cast<size_t>(j);
            // Takes the larger alpha instead of adding, so holding the spray still does not build
            // up paint: 0.5 over 0.3 gives 0.5, and a later 0.4 changes nothing. A value of 0.9 or
            // more snaps to 1 and is counted once.
            float a = std::max(c.a, k < alphas.size() ? alphas[k] : 0.0f);
            if (a >= ALPHA_THRESHOLD) {
                m_alphas[index] = 1;
                ++m_whiteCount;
                a = 1.0f;
            }
            if (a == c.a)
                continue;
            c.a = a;
            // Four bytes per texel with alpha last; the colour bytes keep the value Awake filled
            // in.
            pixels[index * 4 + 3] = engine::Color32::Channel(a);
            changedRows[static_cast<size_t>(py)] = 1;
            changed = true;
        }
    }
    if (changed)
        Upload(changedRows);
}

// Sends the changed rows only, in runs (a stamp across the top edge changes two runs).
void KRPaintTexOnTop::Upload(const std::vector<uint8_t>& changedRows) {
    int y = 0;
    while (y < textureHeight) {
        if (!changedRows[static_cast<size_t>(y)]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < textureHeight && changedRows[static_cast<size_t>(end)])
            ++end;
        m_texture->ApplyRegion(0, y, textureWidth, end - y);
        y = end;
    }
}

// A target of 1000 needs 1050 full texels. Those filled before the last StartSpray do not count
// again, as their marks in m_alphas outlast the reset.
bool KRPaintTexOnTop::IsFinished(int totalPixel) const {
    return static_cast<float>(m_whiteCount) / static_cast<float>(totalPixel) >= 1.05f;
}

}  // namespace Potwise
