#include "engine/render/KeptScenery.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/core/SplitRows.h"
#include "engine/object/Transform.h"
#include "engine/render/BoundFrame.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/HeldFrame.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenPlacement.h"
#include "engine/render/Texture.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Where a renderer stands in the camera's view and what it draws with, its material apart (which
// is compared where it stands and copied only when the look changes): its mesh, and every texture
// it may sample (its material's and the ones every shader sees) with the texels uploaded into it.
struct Look {
    ScreenCorners corners{};
    const Mesh* mesh = nullptr;
    int meshChanges = 0;
    std::vector<std::pair<const Texture*, int64_t>> textures;

    bool Same(const Look& o) const {
        return StillPlaced(corners, o.corners) && mesh == o.mesh && meshChanges == o.meshChanges &&
               textures == o.textures;
    }
};

// `globals`: the textures every shader sees, gathered once for all the renderers of a frame.
std::optional<Look> LookOf(const MeshRenderer& r, const Camera& camera,
                           const std::vector<std::shared_ptr<Texture>>& globals) {
    const Material* material = r.DrawnMaterial();
    const Mesh* mesh = r.GetMesh();
    if (!material || !mesh)
        return std::nullopt;
    Look look{PlacedCorners(camera.ViewProjection() * r.GetTransform()->LocalToWorldMatrix(),
                            mesh->LocalBounds(), camera.PixelRect()),
              mesh,
              mesh->Changes(),
              {}};
    std::vector<std::shared_ptr<Texture>> textures = material->Textures();
    textures.insert(textures.end(), globals.begin(), globals.end());
    for (const std::shared_ptr<Texture>& texture : textures) {
        const auto* pixels = dynamic_cast<const Texture2D*>(texture.get());
        if (!pixels)
            return std::nullopt;  // a picture drawn into (a render texture) can change at any time
        look.textures.emplace_back(pixels, pixels->UploadedTexels());
    }
    return look;
}

// How long a renderer has looked the same.
struct Track {
    const Camera* camera = nullptr;
    Look look;
    Material material{std::shared_ptr<Shader>()};
    int frames = 0;
    int run = 0;        // counts the times it started to stand still
    bool seen = false;  // among this frame's candidates
};

// What a run of kChunk bytes of the pictures does between the rungs.
constexpr size_t kChunk = 16;
enum class Chunk : uint8_t {
    Still,  // the same at every rung: the blend keeps what it holds
    Flat,   // the same at both rungs of a pair, not at all: copied
    Line,   // changes, never reaching white
    White,  // reaches white somewhere on the ladder
};

// Runs of chunks alike, of the kinds that change.
struct Run {
    size_t begin, end;  // bytes
    Chunk kind;
};

// The pictures, what they were drawn from, and the blend each frame copies in.
struct Pictures {
    // The key.
    std::vector<std::pair<const MeshRenderer*, int>> pieces;  // each with its still run
    const Camera* camera = nullptr;
    Rect pixels;
    std::vector<float> key;
    KeptScenery::Light light = KeptScenery::Light::Varying;
    int width = 0, height = 0, generation = -1;
    size_t drawn = 0;    // rungs drawn for the key
    bool valid = false;  // all of them

    // GL: the blend, copied in from here, and the rungs' target, whose depth and stencil are too.
    GLuint blendColour = 0, blendFbo = 0, depth = 0, rungColour = 0, rungFbo = 0;
    // The camera's rectangle (RGBA8, rows bottom-up) at each rung, and the blend of the moment.
    // Under a steady light the one picture stays in the rungs' target and is copied from there.
    std::vector<std::vector<uint8_t>> rungs;
    std::vector<uint8_t> blend;  // starts as the first rung: what no rung changes is never written again
    std::vector<std::vector<Run>> runs;  // for the rungs below each rung, what changes between them
    // The picture read back, when asked for: its depth, the farthest depth in each tile of kTile ×
    // kTile pixels, and a steady light's one picture (a ladder's blend is on the processor already).
    bool held = false;
    std::vector<uint8_t> heldColour;
    std::vector<float> heldDepth, tileFarthest;
};

constexpr int kTile = 16;

// How long a camera's lights have been the same.
struct Lights {
    std::vector<float> key;
    int frames = 0;
};

struct KeptState {
    std::map<const MeshRenderer*, Track> tracks;
    std::map<const Camera*, Lights> lights;
    Pictures pictures;
    int kept = 0;                // pieces copied into the last frame
    bool colourPending = false;  // their colour left for PutColourNow
};

KeptState& State() {
    return Runtime::Process<KeptState>(Runtime::ProcessSlot::KeptScenery);
}

// --- The blend ----------------------------------------------------------------------------------

// The straight line from rung a to rung b at t / 128 (t in 0..128), byte by byte. Where b is white
// the colour ran past white between the rungs, and the line would fall short of white on the way:
// there it follows the slope below a instead (from rung p below it, scaled by e / 64 for the two
// rungs' spacings), up to white. More light only ever brightens, so that slope is the steeper one.
int BlendByte(uint8_t p, uint8_t a, uint8_t b, int t, int e) {
    int v = a + ((((b - a) * t) + 64) >> 7);
    if (b == 255)
        v = std::max(v, a + ((((a - p) * e) + 32) >> 6));
    return std::clamp(v, 0, 255);
}

#ifdef __SSE2__
__m128i Line16(__m128i va, __m128i vb, __m128i along) {
    return _mm_add_epi16(
        va,
        _mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(vb, va), along), _mm_set1_epi16(64)), 7));
}

__m128i White16(__m128i vp, __m128i va, __m128i vb, __m128i along, __m128i beyond) {
    const __m128i line = Line16(va, vb, along);
    const __m128i slope = _mm_add_epi16(
        va,
        _mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(va, vp), beyond), _mm_set1_epi16(32)), 6));
    const __m128i clipped = _mm_cmpeq_epi16(vb, _mm_set1_epi16(255));
    return _mm_or_si128(_mm_and_si128(clipped, _mm_max_epi16(line, slope)), _mm_andnot_si128(clipped, line));
}
#endif

// What each chunk does between two neighbouring rungs, of a ladder from first to last (more light
// only ever brightens, so what the two ends share every rung does).
std::vector<Chunk> Chunks(const std::vector<uint8_t>& lower, const std::vector<uint8_t>& upper,
                          const std::vector<uint8_t>& first, const std::vector<uint8_t>& last) {
    std::vector<Chunk> chunks((lower.size() + kChunk - 1) / kChunk, Chunk::Still);
    for (size_t i = 0; i < lower.size(); ++i) {
        Chunk& c = chunks[i / kChunk];
        if (lower[i] != upper[i])
            c = std::max(c, upper[i] == 255 ? Chunk::White : Chunk::Line);
        else if (first[i] != last[i])
            c = std::max(c, Chunk::Flat);
    }
    return chunks;
}

std::vector<Run> Runs(const std::vector<Chunk>& chunks, size_t bytes) {
    std::vector<Run> runs;
    for (size_t c = 0; c < chunks.size(); ++c) {
        if (chunks[c] == Chunk::Still)
            continue;
        const size_t begin = c * kChunk, end = std::min(begin + kChunk, bytes);
        if (!runs.empty() && runs.back().kind == chunks[c] && runs.back().end == begin)
            runs.back().end = end;
        else
            runs.push_back({begin, end, chunks[c]});
    }
    return runs;
}

// The straight line from a to b at K / 32 over [begin, end), by halving: each bit of K, lowest
// first, averages the running value with b where it is set and with a where not. K is a template
// argument so that the five averages are picked when compiling, not per byte.
template <int K>
void LineRunAt(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t begin, size_t end) {
    if constexpr (K <= 0 || K >= 32) {
        std::memcpy(out + begin, (K <= 0 ? a : b) + begin, end - begin);
    } else {
        size_t i = begin;
#ifdef __SSE2__
        for (; i + kChunk <= end; i += kChunk) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            __m128i x = _mm_avg_epu8(va, K & 1 ? vb : va);
            x = _mm_avg_epu8(x, K & 2 ? vb : va);
            x = _mm_avg_epu8(x, K & 4 ? vb : va);
            x = _mm_avg_epu8(x, K & 8 ? vb : va);
            x = _mm_avg_epu8(x, K & 16 ? vb : va);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
        }
#endif
        for (; i < end; ++i) {
            int x = a[i];
            for (int bit = 0; bit < 5; ++bit)
                x = (x + ((K >> bit) & 1 ? b[i] : a[i]) + 1) >> 1;
            out[i] = static_cast<uint8_t>(x);
        }
    }
}

using LineRunFn = void (*)(const uint8_t*, const uint8_t*, uint8_t*, size_t, size_t);

template <size_t... K>
constexpr std::array<LineRunFn, sizeof...(K)> LineRuns(std::index_sequence<K...>) {
    return {&LineRunAt<static_cast<int>(K)>...};
}

// LineRunAt for each K from 0 to 32.
constexpr std::array<LineRunFn, 33> kLineRuns = LineRuns(std::make_index_sequence<33>());

// The blend of rungs a and b (p below a) into out over [begin, end), reaching white (see BlendByte).
void WhiteRun(const uint8_t* p, const uint8_t* a, const uint8_t* b, uint8_t* out, size_t begin, size_t end,
              int t, int e) {
    size_t i = begin;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), along = _mm_set1_epi16(static_cast<short>(t)),
                  beyond = _mm_set1_epi16(static_cast<short>(e));
    for (; i + kChunk <= end; i += kChunk) {
        const __m128i vp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = White16(_mm_unpacklo_epi8(vp, zero), _mm_unpacklo_epi8(va, zero),
                                   _mm_unpacklo_epi8(vb, zero), along, beyond);
        const __m128i hi = White16(_mm_unpackhi_epi8(vp, zero), _mm_unpackhi_epi8(va, zero),
                                   _mm_unpackhi_epi8(vb, zero), along, beyond);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < end; ++i)
        out[i] = static_cast<uint8_t>(BlendByte(p[i], a[i], b[i], t, e));
}

// The blend of the two rungs either side of the intensity.
void BlendAt(Pictures& p, float intensity) {
    constexpr size_t kCount = std::size(KeptScenery::kRungs);
    const float* rungs = KeptScenery::kRungs;
    size_t upper = 1;
    while (upper + 1 < kCount && rungs[upper] < intensity)
        ++upper;
    const size_t lower = upper - 1, below = upper >= 2 ? upper - 2 : lower;
    const float along = std::clamp((intensity - rungs[lower]) / (rungs[upper] - rungs[lower]), 0.0f, 1.0f);
    // Past the lower rung in steps of the spacing below it (the spacing at most doubles upwards).
    const float beyond = below == lower ? 0.0f : (intensity - rungs[lower]) / (rungs[lower] - rungs[below]);
    const uint8_t *below8 = p.rungs[below].data(), *a = p.rungs[lower].data(), *b = p.rungs[upper].data();
    const int t = static_cast<int>(std::lround(along * 128.0f));
    const int e = static_cast<int>(std::lround(std::clamp(beyond, 0.0f, 2.0f) * 64.0f));
    const auto line = kLineRuns[static_cast<size_t>(std::lround(along * 32.0f))];
    // In two halves at once, cut between chunks.
    const size_t chunks = (p.blend.size() + kChunk - 1) / kChunk;
    SplitRows(0, static_cast<int>(chunks), [&](int from, int to) {
        const size_t low = static_cast<size_t>(from) * kChunk;
        const size_t high = std::min(p.blend.size(), static_cast<size_t>(to) * kChunk);
        for (const Run& run : p.runs[upper]) {
            const size_t begin = std::max(run.begin, low), end = std::min(run.end, high);
            if (begin >= end)
                continue;
            if (run.kind == Chunk::Flat)
                std::memcpy(p.blend.data() + begin, a + begin, end - begin);
            else if (run.kind == Chunk::Line)
                line(a, b, p.blend.data(), begin, end);
            else
                WhiteRun(below8, a, b, p.blend.data(), begin, end, t, e);
        }
    });
}

// --- Drawing the pictures --------------------------------------------------------------------------

void DeleteTargets(Pictures& p) {
    if (p.generation != GraphicsDevice::Generation())
        return;  // the context they belonged to is gone
    const GLuint fbos[2] = {p.blendFbo, p.rungFbo};
    const GLuint textures[2] = {p.blendColour, p.rungColour};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(2, textures);
    glDeleteRenderbuffers(1, &p.depth);
}

GLuint Texture(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

GLuint Framebuffer(GLuint colour, GLuint depth) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (depth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return fbo;
}

// The targets at the frame's size, made again for a new context or size.
bool MakeTargets(Pictures& p, int width, int height) {
    if (p.blendFbo && p.generation == GraphicsDevice::Generation() && p.width == width && p.height == height)
        return true;
    if (p.blendFbo)
        DeleteTargets(p);
    p.blendColour = Texture(width, height);
    p.rungColour = Texture(width, height);
    glGenRenderbuffers(1, &p.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, p.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    p.blendFbo = Framebuffer(p.blendColour, 0);
    p.rungFbo = Framebuffer(p.rungColour, p.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    p.width = width;
    p.height = height;
    p.generation = GraphicsDevice::Generation();
    return complete;
}

// Rung k: the frame as it stands (what is behind the pieces) with the pieces drawn in at the
// intensity, read back (but for the one picture of a steady light, which is copied from where it
// was drawn). It leaves the pieces' depth, and a cleared stencil, to copy in.
void DrawRung(Pictures& p, GLuint frame, const std::vector<MeshRenderer*>& pieces,
              const KeptScenery::DrawPieces& draw, size_t k, float intensity) {
    const auto x0 = static_cast<GLint>(p.pixels.x), y0 = static_cast<GLint>(p.pixels.y);
    const auto w = static_cast<GLsizei>(p.pixels.width), h = static_cast<GLsizei>(p.pixels.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p.rungFbo);
    glBlitFramebuffer(x0, y0, x0 + w, y0 + h, x0, y0, x0 + w, y0 + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, p.rungFbo);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    draw(pieces, intensity);
    if (p.light == KeptScenery::Light::Varying) {
        p.rungs[k].resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rungs[k].data());
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

// With every rung drawn: what changes between each two, and the blend to start from.
void FinishLadder(Pictures& p) {
    p.runs.assign(p.rungs.size(), {});
    for (size_t k = 1; k < p.rungs.size(); ++k)
        p.runs[k] =
            Runs(Chunks(p.rungs[k - 1], p.rungs[k], p.rungs.front(), p.rungs.back()), p.rungs[k].size());
    p.blend = p.rungs.front();
}

std::vector<std::pair<const MeshRenderer*, int>> Key(const KeptState& s,
                                                     const std::vector<MeshRenderer*>& pieces) {
    std::vector<std::pair<const MeshRenderer*, int>> key;
    for (const MeshRenderer* r : pieces) {
        auto it = s.tracks.find(r);
        key.emplace_back(r, it == s.tracks.end() ? -1 : it->second.run);
    }
    return key;
}

// Into the frame (RGBA8, rows bottom-up): straight into its own texture where it is one (the frame's
// image is RGBA8), else through a texture of ours and a copy.
void PutPixels(const Pictures& p, GLuint frame, int x0, int y0, int w, int h, const uint8_t* pixels) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
    const GLuint name = BoundColourTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, name ? name : p.blendColour);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!name) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, p.blendFbo);
        glBlitFramebuffer(x0, y0, x0 + w, y0 + h, x0, y0, x0 + w, y0 + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
}

// Into the frame: the blend of the ladder at the intensity (unless its colour is left for later),
// and the pieces' depth and stencil.
void CopyBlend(Pictures& p, GLuint frame, float intensity, bool colour) {
    BlendAt(p, intensity);
    const auto x0 = static_cast<GLint>(p.pixels.x), y0 = static_cast<GLint>(p.pixels.y);
    const auto w = static_cast<GLsizei>(p.pixels.width), h = static_cast<GLsizei>(p.pixels.height);
    if (colour)
        PutPixels(p, frame, x0, y0, w, h, p.blend.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, p.rungFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
    glBlitFramebuffer(x0, y0, x0 + w, y0 + h, x0, y0, x0 + w, y0 + h,
                      GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

// Into the frame: the one picture of a steady light, from where it was drawn (between textures of
// one format, a plain memory copy): the chosen parts of colour, depth and stencil.
void CopyPicture(const Pictures& p, GLuint frame, GLbitfield parts) {
    const auto x0 = static_cast<GLint>(p.pixels.x), y0 = static_cast<GLint>(p.pixels.y);
    const auto x1 = x0 + static_cast<GLint>(p.pixels.width), y1 = y0 + static_cast<GLint>(p.pixels.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, p.rungFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, parts, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

}  // namespace

bool KeptScenery::Enabled() {
    return Settings::GetInt("renderKeepScenery", 1) != 0 && GraphicsDevice::TakesFrameCopies() &&
           GraphicsDevice::VertexLighting();
}

std::vector<MeshRenderer*> KeptScenery::Still(const Camera& camera,
                                              const std::vector<MeshRenderer*>& candidates) {
    KeptState& s = State();
    std::vector<MeshRenderer*> still;
    for (auto& [renderer, track] : s.tracks)
        track.seen = false;
    const std::vector<std::shared_ptr<engine::Texture>> globals = Material::GlobalTextures();
    for (MeshRenderer* r : candidates) {
        const std::optional<Look> look = LookOf(*r, camera, globals);
        if (!look)
            continue;
        Track& t = s.tracks[r];
        t.seen = true;
        const Material& material = *r->DrawnMaterial();
        if (t.camera == &camera && t.look.Same(*look) && t.material.SameLook(material)) {
            ++t.frames;
        } else {
            t.camera = &camera;
            t.look = *look;
            t.material = material;
            t.frames = 0;
            ++t.run;
        }
        if (t.frames >= kStillFrames)
            still.push_back(r);
    }
    std::erase_if(s.tracks, [](const auto& entry) { return !entry.second.seen; });  // no longer candidates
    return still;
}

bool KeptScenery::LightsSteady(const Camera& camera, const std::vector<float>& lights) {
    // Only a hint of when one picture is worth drawing: the pictures themselves are drawn for the
    // lights as they are, so a count carried across frames the camera did not draw does no harm.
    Lights& l = State().lights[&camera];
    if (l.key == lights) {
        ++l.frames;
    } else {
        l.key = lights;
        l.frames = 1;
    }
    return l.frames >= kStillFrames;
}

bool KeptScenery::Draw(const Camera& camera, const std::vector<MeshRenderer*>& pieces,
                       const std::vector<float>& key, float intensity, Light light, const DrawPieces& draw,
                       bool onlyIfReady, bool colourLater) {
    KeptState& s = State();
    Pictures& p = s.pictures;
    s.kept = 0;
    s.colourPending = false;
    if (pieces.empty() || !Enabled() || camera.m_targetTexture) {
        p.valid = false;
        p.pieces.clear();
        p.rungs.clear();
        return false;
    }
    if (light == Light::Varying && !(intensity >= 0.0f && intensity <= kRungs[std::size(kRungs) - 1]))
        return false;  // off the ladder: drawn as usual, the pictures kept for when it comes back
    const GLuint frame = BoundDrawFramebuffer();
    const Rect pixels = camera.PixelRect();
    const auto pieceKey = Key(s, pieces);
    const bool same = p.generation == GraphicsDevice::Generation() && p.width == GraphicsDevice::Width() &&
                      p.height == GraphicsDevice::Height() && p.pieces == pieceKey && p.camera == &camera &&
                      p.pixels == pixels && p.key == key && p.light == light;
    if (onlyIfReady && !(same && p.valid))
        return false;
    if (!same) {
        p.valid = false;
        p.drawn = 0;
        if (!MakeTargets(p, GraphicsDevice::Width(), GraphicsDevice::Height())) {
            Log::System(LogLevel::Error,
                        "Kept scenery: its pictures' framebuffer is incomplete; drawn as usual");
            DeleteTargets(p);
            p = Pictures{};
            glBindFramebuffer(GL_FRAMEBUFFER, frame);
            return false;
        }
        p.pixels = pixels;
        p.pieces = pieceKey;
        p.camera = &camera;
        p.key = key;
        p.light = light;
        p.rungs.assign(light == Light::Steady ? 1 : std::size(kRungs), {});
    }
    // One rung a frame, the pieces drawn as usual meanwhile: drawing all at once held up a frame
    // for about half a second.
    if (!p.valid) {
        p.held = false;
        const size_t k = p.drawn++;
        DrawRung(p, frame, pieces, draw, k, light == Light::Steady ? intensity : kRungs[k]);
        if (p.drawn < p.rungs.size())
            return false;
        if (light == Light::Varying)
            FinishLadder(p);
        p.valid = true;
    }
    const GLbitfield depth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (light == Light::Steady)
        CopyPicture(p, frame, colourLater ? depth : depth | GL_COLOR_BUFFER_BIT);
    else
        CopyBlend(p, frame, intensity, !colourLater);
    s.colourPending = colourLater;
    s.kept = static_cast<int>(pieces.size());
    return true;
}

int KeptScenery::PiecesKept() {
    return State().kept;
}

bool KeptScenery::ColourPending() {
    return State().colourPending;
}

void KeptScenery::PutColourNow() {
    KeptState& s = State();
    if (!s.colourPending)
        return;
    s.colourPending = false;
    const Pictures& p = s.pictures;
    if (p.light == Light::Steady)
        CopyPicture(p, BoundDrawFramebuffer(), GL_COLOR_BUFFER_BIT);
    else
        PutIntoFrame(0, 0, static_cast<int>(p.pixels.width), static_cast<int>(p.pixels.height),
                     p.blend.data());
}

namespace {

// The picture's depth (and a steady light's one picture) read back from where it was drawn, and each
// tile's farthest depth.
void Hold(Pictures& p) {
    const auto x0 = static_cast<GLint>(p.pixels.x), y0 = static_cast<GLint>(p.pixels.y);
    const auto w = static_cast<GLsizei>(p.pixels.width), h = static_cast<GLsizei>(p.pixels.height);
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, p.rungFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (p.light == KeptScenery::Light::Steady) {  // a ladder's blend is on the processor already
        p.heldColour.resize(count * 4);
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.heldColour.data());
    }
    p.heldDepth.resize(count);
    glReadPixels(x0, y0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, p.heldDepth.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
    const int across = (w + kTile - 1) / kTile, up = (h + kTile - 1) / kTile;
    p.tileFarthest.assign(static_cast<size_t>(across) * static_cast<size_t>(up), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& farthest = p.tileFarthest[static_cast<size_t>(y / kTile * across + x / kTile)];
            farthest = std::max(farthest, p.heldDepth[static_cast<size_t>(y) * w + x]);
        }
    p.held = true;
}

}  // namespace

std::optional<HeldPicture> KeptScenery::HeldPicture(const Camera& camera) {
    KeptState& s = State();
    Pictures& p = s.pictures;
    if (s.kept == 0 || !p.valid || p.camera != &camera || p.pixels != camera.PixelRect() ||
        p.generation != GraphicsDevice::Generation())
        return std::nullopt;
    if (!p.held)
        Hold(p);
    const uint8_t* colour = p.light == Light::Steady ? p.heldColour.data() : p.blend.data();
    return engine::HeldPicture{static_cast<int>(p.pixels.width), static_cast<int>(p.pixels.height), colour,
                               p.heldDepth.data()};
}

bool KeptScenery::HeldPictureHides(const PixelBox& box, float depth) {
    const Pictures& p = State().pictures;
    if (!p.held)
        return false;
    const int w = static_cast<int>(p.pixels.width), h = static_cast<int>(p.pixels.height);
    const int across = (w + kTile - 1) / kTile;
    const int x0 = std::max(0, box.x0), y0 = std::max(0, box.y0);
    const int x1 = std::min(w, box.x1), y1 = std::min(h, box.y1);
    for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile && x1 > x0 && y1 > y0; ++ty)
        for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
            if (!(depth > p.tileFarthest[static_cast<size_t>(ty * across + tx)]))
                return false;
        }
    return true;
}

void KeptScenery::PutIntoFrame(int x, int y, int width, int height, const uint8_t* pixels) {
    KeptState& s = State();
    const Pictures& p = s.pictures;
    if (x <= 0 && y <= 0 && x + width >= static_cast<int>(p.pixels.width) &&
        y + height >= static_cast<int>(p.pixels.height))
        s.colourPending = false;  // all of the camera's rectangle: a colour left for later is in
    const GLuint frame = BoundDrawFramebuffer();
    PutPixels(p, frame, static_cast<int>(p.pixels.x) + x, static_cast<int>(p.pixels.y) + y, width, height,
              pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

void KeptScenery::HoldOrPutWhole(std::vector<uint8_t>& pixels) {
    KeptState& s = State();
    const Pictures& p = s.pictures;
    const int w = static_cast<int>(p.pixels.width), h = static_cast<int>(p.pixels.height);
    if (p.pixels.x == 0.0f && p.pixels.y == 0.0f && GraphicsDevice::SoftwareDefault("renderHoldFrame") &&
        HeldFrame::Hold(pixels, w, h)) {
        s.colourPending = false;
        return;
    }
    PutIntoFrame(0, 0, w, h, pixels.data());
}

bool KeptScenery::CoversView(const Camera& camera) {
    const KeptState& s = State();
    const Pictures& p = s.pictures;
    return s.kept > 0 && p.valid && p.camera == &camera && p.pixels == camera.PixelRect() &&
           p.generation == GraphicsDevice::Generation() && !camera.m_targetTexture;
}

}  // namespace engine
