#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/EdgeMarks.h"
#include "engine/render/GlowLayer.h"
#include "engine/render/GlowRaster.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/HeldFrame.h"
#include "engine/render/KeptBackdrop.h"
#include "engine/render/KeptScenery.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kMaxLights = 8;
// Still scenery is kept as pictures only where its screen rectangle covers this share of the view:
// a ladder of pictures, or one picture under steady lights (which costs one drawing, not sixteen).
constexpr double kKeptSceneryShare = 0.25;
constexpr double kSteadySceneryShare = 0.1;

// The frame's lights as the lit shaders take them: directional lights, then point and spot lights,
// the last vertexLocal of which may be worked out per vertex.
struct FrameLights {
    int directional = 0;
    Vec3 toLight[kMaxLights];
    Vec3 directionalColor[kMaxLights];
    int local = 0;
    int vertexLocal = 0;
    Vec4 localPosition[kMaxLights];  // w = 1 / range
    Vec3 localColor[kMaxLights];
    Vec4 localSpot[kMaxLights];       // w = cos(outer half angle), -2 for a point light
    Vec3 localUnitColor[kMaxLights];  // linear colour at intensity 1
    float localIntensity[kMaxLights] = {};
};

int& DrawCalls() {
    static int calls = 0;
    return calls;
}

// The part of the frame the cameras drawing to the screen have drawn 3D things into, in pixels from
// the bottom-left (maximum edges excluded): only that part needs its samples resolved.
struct DrawnArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(int ax0, int ay0, int ax1, int ay1) {
        if (ax1 <= ax0 || ay1 <= ay0)
            return;
        if (Empty()) {
            *this = {ax0, ay0, ax1, ay1};
            return;
        }
        x0 = std::min(x0, ax0);
        y0 = std::min(y0, ay0);
        x1 = std::max(x1, ax1);
        y1 = std::max(y1, ay1);
    }
};

DrawnArea& Drawn() {
    static DrawnArea area;
    return area;
}

// The part drawn into only by what needs no smoothing (a backdrop behind everything).
DrawnArea& Plain() {
    static DrawnArea area;
    return area;
}

// Where a box in the world lands in a screen camera's pixel rectangle (all of it when the box
// reaches behind the camera), with a pixel to spare for the smoothing of its edges; empty when it
// lands outside.
DrawnArea ScreenArea(const Bounds& box, const Mat4& viewProjection, const Rect& pixels) {
    const Vec3 lo = box.Min(), hi = box.Max();
    float minX = 1.0f, minY = 1.0f, maxX = -1.0f, maxY = -1.0f;
    for (int i = 0; i < 8; ++i) {
        const Vec4 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
        const Vec4 clip = viewProjection * corner;
        if (clip.w <= 1e-4f) {
            minX = minY = -1.0f;
            maxX = maxY = 1.0f;
            break;
        }
        minX = std::min(minX, clip.x / clip.w);
        maxX = std::max(maxX, clip.x / clip.w);
        minY = std::min(minY, clip.y / clip.w);
        maxY = std::max(maxY, clip.y / clip.w);
    }
    minX = std::max(minX, -1.0f);
    minY = std::max(minY, -1.0f);
    maxX = std::min(maxX, 1.0f);
    maxY = std::min(maxY, 1.0f);
    if (maxX < minX || maxY < minY)
        return {};
    auto px = [&](float ndc) { return pixels.x + (ndc * 0.5f + 0.5f) * pixels.width; };
    auto py = [&](float ndc) { return pixels.y + (ndc * 0.5f + 0.5f) * pixels.height; };
    return {static_cast<int>(std::floor(px(minX))) - 1, static_cast<int>(std::floor(py(minY))) - 1,
            static_cast<int>(std::ceil(px(maxX))) + 1, static_cast<int>(std::ceil(py(maxY))) + 1};
}

// Adds where a box lands on screen to the smoothed area or the plain one.
void AddDrawn(const Bounds& box, const Mat4& viewProjection, const Rect& pixels, bool smooth) {
    const DrawnArea a = ScreenArea(box, viewProjection, pixels);
    (smooth ? Drawn() : Plain()).Add(a.x0, a.y0, a.x1, a.y1);
}

Vec3 ToLinear(const Vec4& c) {
    return glm::pow(glm::max(Vec3(c), Vec3(0.0f)), Vec3(2.2f));
}

bool OnMask(const Camera& camera, const GameObject* o) {
    const int layer = o->Layer();
    return layer >= 0 && layer < 32 && (camera.m_cullingMask & (1u << layer)) != 0;
}

bool VertexOnly(const Light& light) {
    return light.m_type != LightType::Directional && light.m_renderMode == LightRenderMode::Vertex;
}

// Directional lights first (the key light), then point and spot lights nearest the camera, those
// worked out per vertex last.
FrameLights GatherLights(const Vec3& cameraPosition) {
    std::vector<Light*> lights = Light::ActiveLights();
    std::stable_sort(lights.begin(), lights.end(), [&](const Light* a, const Light* b) {
        bool ad = a->m_type == LightType::Directional, bd = b->m_type == LightType::Directional;
        if (ad != bd)
            return ad;
        return glm::distance(a->GetTransform()->Position(), cameraPosition) <
               glm::distance(b->GetTransform()->Position(), cameraPosition);
    });
    if (lights.size() > static_cast<size_t>(kMaxLights))
        lights.resize(kMaxLights);
    std::stable_partition(lights.begin(), lights.end(), [](const Light* l) { return !VertexOnly(*l); });
    FrameLights out;
    for (Light* l : lights) {
        const Transform* t = l->GetTransform();
        const Vec3 color = ToLinear(l->m_color) * std::max(l->m_intensity, 0.0f);
        if (l->m_type == LightType::Directional) {
            const int i = out.directional++;
            out.toLight[i] = -glm::normalize(t->Forward());
            out.directionalColor[i] = color;
            continue;
        }
        const int i = out.local++;
        out.vertexLocal += VertexOnly(*l) ? 1 : 0;
        out.localPosition[i] = Vec4(t->Position(), 1.0f / std::max(l->m_range, 1e-4f));
        out.localColor[i] = color;
        out.localUnitColor[i] = ToLinear(l->m_color);
        out.localIntensity[i] = std::max(l->m_intensity, 0.0f);
        out.localSpot[i] = Vec4(glm::normalize(t->Forward()), -2.0f);
        if (l->m_type == LightType::Spot) {
            out.localSpot[i].w = std::cos(glm::radians(std::clamp(l->m_spotAngle, 1.0f, 179.0f) * 0.5f));
        }
    }
    return out;
}

bool HasTexture(const Material& material, const char* sampler) {
    return material.GetTexture(sampler) != nullptr || Material::GetGlobalTexture(sampler) != nullptr;
}

// The variant of a lit shader for these lights and this material: only the lights there are, the
// highlight only on glossy materials, the glow texture only where there is one; matte surfaces
// without a glow lit per vertex where the device says so.
std::string LitVariant(const FrameLights& lights, const Material& material) {
    std::string defines = "DIRECTIONAL_LIGHTS " + std::to_string(lights.directional) + "\nLOCAL_LIGHTS " +
                          std::to_string(lights.local);
    const bool glossy = material.GetFloat("_Glossiness") > 0.0f;
    const bool glows = HasTexture(material, "_Illum");
    if (glossy)
        defines += "\nSPECULAR";
    if (glows)
        defines += "\nILLUM";
    if (!glossy && !glows && GraphicsDevice::VertexLighting())
        defines += "\nVERTEX_LIGHTING\nVERTEX_LOCAL_LIGHTS " + std::to_string(lights.vertexLocal);
    return defines;
}

void SetLighting(Shader& shader, const FrameLights& lights, const Material& material,
                 const Vec3& cameraPosition) {
    shader.SetVec3Array("u_directionalToLight", lights.toLight, lights.directional);
    shader.SetVec3Array("u_directionalColor", lights.directionalColor, lights.directional);
    shader.SetVec4Array("u_localPosition", lights.localPosition, lights.local);
    shader.SetVec3Array("u_localColor", lights.localColor, lights.local);
    shader.SetVec4Array("u_localSpot", lights.localSpot, lights.local);
    shader.SetVec3("u_ambientSky", ToLinear(RenderSettings::AmbientSkyColor()));
    shader.SetVec3("u_ambientGround", ToLinear(RenderSettings::AmbientGroundColor()));
    const float gloss = std::clamp(material.GetFloat("_Glossiness"), 0.0f, 1.0f);
    shader.SetVec3("u_cameraPosition", cameraPosition);
    shader.SetVec2("u_specular", Vec2(gloss * 0.5f, glm::mix(8.0f, 96.0f, gloss)));
}

bool DrawRenderer(MeshRenderer& renderer, const Mat4& viewProjection, const FrameLights& lights,
                  const Vec3& cameraPosition) {
    Material* material = renderer.DrawnMaterial();
    Mesh* mesh = renderer.GetMesh();
    if (!material || !mesh)
        return false;
    Shader* shader = material->GetShader().get();
    if (!shader || !(shader->IsLit() ? shader->UseVariant(LitVariant(lights, *material)) : shader->Use()))
        return false;
    const Mat4 model = renderer.GetTransform()->LocalToWorldMatrix();
    shader->SetMat4("u_model", model);
    shader->SetMat4("u_normalMatrix", glm::inverseTranspose(model));
    shader->SetMat4("u_viewProjection", viewProjection);
    if (shader->IsLit())
        SetLighting(*shader, lights, *material, cameraPosition);
    material->Bind(*shader);
    ApplyBlend(material->Blend());
    glDepthMask(material->Blend() == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
    if (material->DoubleSided()) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    // A mirrored object (an odd number of negative scales) turns its winding around.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    const int count = mesh->BindForDraw();
    if (count == 0)
        return false;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++DrawCalls();
    return true;
}

// Half the side of a particle's quad now.
float ParticleHalfSize(const ParticleSystem& system, const ParticleSystem::Particle& p) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return 0.5f * p.size * glm::mix(system.m_sizeOverLifetime.x, system.m_sizeOverLifetime.y, t);
}

// A particle's quad (corners from the bottom-left, counter-clockwise), or the part of it its texture
// shows, as triangles.
void AppendParticle(std::vector<QuadVertex>& out, const Vec3 (&corners)[4], const Vec4& color,
                    const std::vector<Vec2>& outline) {
    if (outline.empty()) {
        QuadDrawer::AppendQuad(out, corners, Rect(0, 0, 1, 1), color);
        return;
    }
    const Vec3 across = corners[1] - corners[0], upwards = corners[3] - corners[0];
    auto at = [&](const Vec2& f) { return QuadVertex{corners[0] + across * f.x + upwards * f.y, f, color}; };
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        out.push_back(at(outline[0]));
        out.push_back(at(outline[i]));
        out.push_back(at(outline[i + 1]));
    }
}

// A live particle's camera-facing quad (corners anticlockwise from the bottom left, as the camera
// sees it) and its colour.
struct ParticleQuad {
    Vec3 corners[4];
    Vec4 color;
};

// The system's particles as quads, in the order they are drawn (far to near where they blend over
// what is behind; additive ones in any order).
std::vector<ParticleQuad> ParticleQuads(ParticleSystem& system, const Camera& camera) {
    const Transform* ct = camera.GetTransform();
    const Vec3 right = ct->Right(), up = ct->Up();
    const Vec3 eye = ct->Position(), forward = ct->Forward();
    std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
    order.reserve(system.Particles().size());
    for (const auto& p : system.Particles())
        order.emplace_back(glm::dot(system.WorldPosition(p) - eye, forward), &p);
    if (system.DrawMaterial().Blend() == BlendMode::Transparent) {
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    std::vector<ParticleQuad> quads;
    quads.reserve(order.size());
    for (const auto& [distance, particle] : order) {
        const auto& p = *particle;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = ParticleHalfSize(system, p);
        const Vec3 c = system.WorldPosition(p);
        quads.push_back(
            {{c + (-right - up) * half, c + (right - up) * half, c + (right + up) * half,
              c + (-right + up) * half},
             p.color * glm::mix(system.m_colorOverLifetimeStart, system.m_colorOverLifetimeEnd, t)});
    }
    return quads;
}

// The box the quads span (empty when there are none).
std::optional<Bounds> QuadsBox(const std::vector<ParticleQuad>& quads) {
    std::optional<Bounds> box;
    for (const ParticleQuad& q : quads) {
        for (const Vec3& corner : q.corners) {
            if (!box)
                box = Bounds(corner, Vec3(0.0f));
            box->Encapsulate(corner);
        }
    }
    return box;
}

// Camera-facing quads for every live particle.
// Returns the box the quads span (empty when nothing was drawn).
std::optional<Bounds> DrawParticles(ParticleSystem& system, const Camera& camera) {
    if (system.ParticleCount() == 0)
        return std::nullopt;
    // Only the part of each quad the whole, untiled texture shows.
    const Material& look = system.DrawMaterial();
    const bool wholeTexture = look.MainTextureScale() == Vec2(1.0f) && look.MainTextureOffset() == Vec2(0.0f);
    const auto* texels = dynamic_cast<const Texture2D*>(
        look.MainTexture() ? look.MainTexture().get() : ParticleSystem::DefaultTexture().get());
    static const std::vector<Vec2> square;
    const std::vector<Vec2>& outline = wholeTexture && texels ? texels->ShownOutline() : square;
    const std::vector<ParticleQuad> particles = ParticleQuads(system, camera);
    std::vector<QuadVertex> quads;
    quads.reserve(particles.size() * 6);
    for (const ParticleQuad& q : particles)
        AppendParticle(quads, q.corners, q.color, outline);
    Material& material = system.DrawMaterial();
    Shader* shader = material.GetShader().get();
    if (!shader || !shader->Use())
        return std::nullopt;
    shader->SetMat4("u_viewProjection", camera.ViewProjection());
    material.Bind(*shader, material.MainTexture() ? nullptr : ParticleSystem::DefaultTexture().get());
    QuadDrawer::DrawInWorld(quads, material.Blend());
    ++DrawCalls();
    return QuadsBox(particles);
}

void ClearCamera(const Camera& camera, const Rect& pixels) {
    if (camera.m_clearFlags == CameraClearFlags::Nothing)
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
              static_cast<GLsizei>(pixels.height));
    const bool color = camera.m_clearFlags == CameraClearFlags::SolidColor;
    RenderTarget::Clear(color, true, camera.m_backgroundColor);
    if (color && !camera.m_targetTexture)
        GraphicsDevice::ClearResolvedImage(camera.m_backgroundColor);
    glDisable(GL_SCISSOR_TEST);
}

struct Transparent {
    float distance;
    int queue;
    MeshRenderer* renderer;
    ParticleSystem* particles;
};

// What one camera draws with: where it is and looks, its matrices, pixels and lights.
struct CameraView {
    Camera& camera;
    Vec3 eye;
    Vec3 forward;
    Mat4 viewProjection;
    Rect pixels;
    bool toScreen;
    FrameLights lights;
    // The renderers drawn to the screen, whose outlines mark where the edge filter runs.
    std::vector<MeshRenderer*> drawn;
    // The frame holds the kept pictures alone so far: they were copied in over the whole view and
    // nothing has been drawn over them yet.
    bool onlyKept = false;
};

// The camera's renderers: opaque ones to draw first, near to far, the rest (blended) for later; each
// with its distance along the view.
void SortRenderers(const CameraView& v, std::vector<std::pair<float, MeshRenderer*>>& opaque,
                   std::vector<Transparent>& later) {
    for (MeshRenderer* r : MeshRenderer::ActiveRenderers()) {
        if (!OnMask(v.camera, r->GetGameObject()))
            continue;
        Material* m = r->DrawnMaterial();
        if (!m)
            continue;
        const float d = glm::dot(r->WorldBounds().center - v.eye, v.forward);
        if (m->Blend() == BlendMode::Opaque) {
            opaque.emplace_back(d, r);
        } else {
            later.push_back({d, m->RenderQueue(), r, nullptr});
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// How far along the view a box reaches: its nearest and farthest points.
std::pair<float, float> Reach(const CameraView& v, const Bounds& box) {
    const float centre = glm::dot(box.center - v.eye, v.forward);
    const float half = glm::dot(glm::abs(v.forward), box.extents);
    return {centre - half, centre + half};
}

// The opaque renderer that can be kept as a picture: the farthest one, a backdrop by its material,
// unlit, and wholly behind everything else the camera draws. None when there is no such one.
MeshRenderer* KeepableBackdrop(const CameraView& v,
                               const std::vector<std::pair<float, MeshRenderer*>>& opaque,
                               const std::vector<Transparent>& later) {
    if (opaque.empty() || !v.toScreen)
        return nullptr;
    MeshRenderer* back = opaque.back().second;
    const Material* m = back->DrawnMaterial();  // the sorting kept only renderers with one
    const Shader* shader = m->GetShader().get();
    if (!m->Backdrop() || !shader || shader->IsLit())
        return nullptr;
    const float nearest = Reach(v, back->WorldBounds()).first;
    for (const auto& [distance, r] : opaque) {
        if (r != back && Reach(v, r->WorldBounds()).second > nearest)
            return nullptr;
    }
    for (const Transparent& t : later) {
        const float farthest = t.renderer ? Reach(v, t.renderer->WorldBounds()).second : t.distance;
        if (farthest > nearest)
            return nullptr;
    }
    return back;
}

// The backdrop from its kept picture, taken off the opaque things to draw; false when it is drawn
// as usual.
bool DrawKeptBackdrop(CameraView& v, std::vector<std::pair<float, MeshRenderer*>>& opaque,
                      const std::vector<Transparent>& later) {
    MeshRenderer* back = KeepableBackdrop(v, opaque, later);
    if (!back ||
        !KeptBackdrop::Draw(*back, v.camera, [&] { DrawRenderer(*back, v.viewProjection, v.lights, v.eye); }))
        return false;
    AddDrawn(back->WorldBounds(), v.viewProjection, v.pixels, back->DrawnMaterial()->SmoothEdges());
    opaque.pop_back();
    return true;
}

// Scenery that can be kept as a ladder of pictures: matte and without a glow (so lit at its
// vertices), in a frame whose point and spot lights are all worked out at the vertices.
bool KeepableScenery(const CameraView& v, const MeshRenderer& r) {
    const Material* m = r.DrawnMaterial();
    const Shader* shader = m->GetShader().get();
    return shader && shader->IsLit() && !m->Backdrop() && m->GetFloat("_Glossiness") <= 0.0f &&
           !HasTexture(*m, "_Illum") && v.lights.local == v.lights.vertexLocal;
}

// Scenery that can be kept as one picture while the lights stay as they are: any opaque thing
// but the backdrop, which is kept on its own (what a ladder can keep is among it).
bool SteadyKeepable(const MeshRenderer& r) {
    const Material* m = r.DrawnMaterial();
    return m && m->GetShader() && !m->Backdrop();
}

// The point or spot light whose intensity the kept pictures follow: the brightest; -1 for none.
int VaryingLight(const FrameLights& l) {
    int brightest = -1;
    for (int i = 0; i < l.local; ++i) {
        if (brightest < 0 || l.localIntensity[i] > l.localIntensity[brightest])
            brightest = i;
    }
    return brightest;
}

// Everything the kept pictures are drawn for but the varying light's intensity (with `varying` -1,
// that too): the lights, the ambient light, the background and `behind`.
std::vector<float> KeptKey(const CameraView& v, int varying, int behind) {
    const FrameLights& l = v.lights;
    std::vector<float> key;
    auto add = [&](const auto& value, int n) {
        for (int i = 0; i < n; ++i)
            key.push_back(value[i]);
    };
    for (int i = 0; i < l.directional; ++i) {
        add(l.toLight[i], 3);
        add(l.directionalColor[i], 3);
    }
    for (int i = 0; i < l.local; ++i) {
        add(l.localPosition[i], 4);
        add(l.localSpot[i], 4);
        add(i == varying ? l.localUnitColor[i] : l.localColor[i], 3);
    }
    add(RenderSettings::AmbientSkyColor(), 4);
    add(RenderSettings::AmbientGroundColor(), 4);
    add(v.camera.m_backgroundColor, 4);
    key.push_back(static_cast<float>(behind));
    return key;
}

// Where the frame marks outlines, the kept pictures have the pieces' outlines smoothed in them as
// the frame's would be, and the frame then smooths only what is drawn over them.
void SmoothKeptPicture(const CameraView& v, const std::vector<MeshRenderer*>& pieces) {
    if (!GraphicsDevice::OutlineMarks())
        return;
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    std::vector<MeshRenderer*> smoothed;
    for (MeshRenderer* r : pieces) {
        if (r->DrawnMaterial()->SmoothEdges())
            smoothed.push_back(r);
    }
    EdgeMarks::Draw(v.camera, smoothed);
    const Rect& px = v.pixels;
    GraphicsDevice::SmoothMarkedOutlines(static_cast<unsigned>(bound), static_cast<int>(px.x),
                                         static_cast<int>(px.y), static_cast<int>(px.x + px.width),
                                         static_cast<int>(px.y + px.height));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glViewport(static_cast<GLint>(px.x), static_cast<GLint>(px.y), static_cast<GLsizei>(px.width),
               static_cast<GLsizei>(px.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

// The still scenery to keep this frame, and how its pictures follow the lights.
struct KeptPieces {
    std::vector<MeshRenderer*> pieces;
    KeptScenery::Light light = KeptScenery::Light::Varying;
};

// Whether the pieces' screen rectangle covers this share of the view: pictures are worth keeping
// only where they fill much of it (the kiln round the pot, the won pot), not for a few shards at
// rest or scenery out of sight.
bool Covers(const CameraView& v, const std::vector<MeshRenderer*>& pieces, double share) {
    DrawnArea covered;
    for (const MeshRenderer* r : pieces) {
        const DrawnArea a = ScreenArea(r->WorldBounds(), v.viewProjection, v.pixels);
        covered.Add(a.x0, a.y0, a.x1, a.y1);
    }
    return !covered.Empty() && static_cast<double>(covered.x1 - covered.x0) * (covered.y1 - covered.y0) >=
                                   share * v.pixels.width * v.pixels.height;
}

// The opaque renderers that can be kept as pictures this frame (each frame's look noted once):
// those a ladder can follow, where they cover enough; else, under lights that have stayed as they
// are, one picture of all that stand still.
KeptPieces StillScenery(const CameraView& v, const std::vector<std::pair<float, MeshRenderer*>>& opaque) {
    if (!v.toScreen || !KeptScenery::Enabled())
        return {};
    std::vector<MeshRenderer*> candidates;
    for (const auto& [distance, r] : opaque) {
        if (SteadyKeepable(*r))
            candidates.push_back(r);
    }
    const std::vector<MeshRenderer*> still = KeptScenery::Still(v.camera, candidates);
    const bool steady = KeptScenery::LightsSteady(v.camera, KeptKey(v, -1, 0));
    KeptPieces kept{still, KeptScenery::Light::Varying};
    std::erase_if(kept.pieces, [&](const MeshRenderer* r) { return !KeepableScenery(v, *r); });
    if (Covers(v, kept.pieces, kKeptSceneryShare))
        return kept;
    if (steady && Covers(v, still, kSteadySceneryShare))
        return {still, KeptScenery::Light::Steady};
    return {};
}

// The still scenery from its kept pictures, taken off the opaque things to draw; false when it was
// not. `behind` changes whenever what the frame holds before it does (the kept backdrop's picture).
// With onlyIfReady, only pictures ready for this very frame are used (see KeptScenery::Draw).
bool DrawKeptScenery(CameraView& v, std::vector<std::pair<float, MeshRenderer*>>& opaque,
                     const KeptPieces& kept, int behind, bool onlyIfReady = false, bool colourLater = false) {
    if (!v.toScreen || !KeptScenery::Enabled())
        return false;
    const bool steady = kept.light == KeptScenery::Light::Steady;
    const int varying = VaryingLight(v.lights);
    const float intensity = varying >= 0 ? v.lights.localIntensity[varying] : 0.0f;
    auto draw = [&](const std::vector<MeshRenderer*>& pieces, float at) {
        FrameLights lights = v.lights;
        if (varying >= 0 && !steady)
            lights.localColor[varying] = lights.localUnitColor[varying] * at;
        for (MeshRenderer* r : pieces)
            DrawRenderer(*r, v.viewProjection, lights, v.eye);
        SmoothKeptPicture(v, pieces);
    };
    const std::vector<float> key = KeptKey(v, steady ? -1 : varying, behind);
    const std::vector<MeshRenderer*>& still = kept.pieces;
    if (!KeptScenery::Draw(v.camera, still, key, intensity, kept.light, draw, onlyIfReady, colourLater))
        return false;
    const bool smoothedAlready = GraphicsDevice::OutlineMarks();
    for (MeshRenderer* r : still) {
        AddDrawn(r->WorldBounds(), v.viewProjection, v.pixels,
                 r->DrawnMaterial()->SmoothEdges() && !smoothedAlready);
        if (!smoothedAlready)
            v.drawn.push_back(r);
    }
    opaque.erase(std::remove_if(opaque.begin(), opaque.end(),
                                [&](const auto& o) {
                                    return std::find(still.begin(), still.end(), o.second) != still.end();
                                }),
                 opaque.end());
    return true;
}

// The frame's start from kept pictures alone where they cover the view and are ready: the clear,
// the backdrop's copy and the scenery's drawing are then all in the one copy of the blend. False,
// with nothing drawn, otherwise. With colourLater the pictures' colour is left for later
// (KeptScenery::PutColourNow).
bool CoverFromKeptPictures(CameraView& v, std::vector<std::pair<float, MeshRenderer*>>& opaque,
                           const std::vector<Transparent>& later, const KeptPieces& kept, bool colourLater) {
    MeshRenderer* back = KeepableBackdrop(v, opaque, later);
    if (back && !KeptBackdrop::Unchanged(*back, v.camera))
        return false;
    if (!DrawKeptScenery(v, opaque, kept, back ? KeptBackdrop::PicturesDrawn() : -1, true, colourLater))
        return false;
    if (back && !opaque.empty() && opaque.back().second == back) {
        AddDrawn(back->WorldBounds(), v.viewProjection, v.pixels, back->DrawnMaterial()->SmoothEdges());
        opaque.pop_back();
    }
    return true;
}

// Opaque things near to far: what lies behind fails the depth test before it is shaded.
void DrawOpaque(CameraView& v, std::vector<std::pair<float, MeshRenderer*>>& opaque) {
    for (const auto& [distance, r] : opaque) {
        if (DrawRenderer(*r, v.viewProjection, v.lights, v.eye) && v.toScreen) {
            AddDrawn(r->WorldBounds(), v.viewProjection, v.pixels, r->DrawnMaterial()->SmoothEdges());
            v.drawn.push_back(r);
        }
    }
}

void AddParticles(const CameraView& v, std::vector<Transparent>& later) {
    for (ParticleSystem* p : ParticleSystem::ActiveSystems()) {
        if (!OnMask(v.camera, p->GetGameObject()) || p->ParticleCount() == 0)
            continue;
        float d = glm::dot(p->GetTransform()->Position() - v.eye, v.forward);
        later.push_back({d, p->DrawMaterial().RenderQueue(), nullptr, p});
    }
}

// Blended renderers and particles far to near; the render queue breaks ties.
void SortFarToNear(std::vector<Transparent>& later) {
    std::stable_sort(later.begin(), later.end(), [](const Transparent& a, const Transparent& b) {
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.queue < b.queue;
    });
}

// The coarsest glow layer, in frame pixels a side: a sixteenth of the pixels.
constexpr int kGlowLayerScale = 4;

// A soft glow that may be drawn through the glow layer.
bool SoftGlow(const Transparent& t) {
    if (!t.particles)
        return false;
    const Material& m = t.particles->DrawMaterial();
    return m.SoftGlow() && m.Blend() == BlendMode::Additive;
}

// Where a run of glows lands on screen: the rectangle all their quads reach, the pixels they shade
// (each quad's, overlaps counted as often as they are drawn), the smallest of their texels there (in
// frame pixels a side) and the nearest distance along the view of any of them. `behind` when a quad
// reaches the camera's plane.
struct GlowsOnScreen {
    DrawnArea reach;
    double shaded = 0.0;
    float texel = std::numeric_limits<float>::infinity();
    float nearest = std::numeric_limits<float>::infinity();
    bool behind = false;
};

// The texels a particle system's quad spans across and up.
Vec2 TexelsAcross(ParticleSystem& system) {
    Material& m = system.DrawMaterial();
    std::shared_ptr<Texture> texture = m.MainTexture();
    if (!texture)
        texture = ParticleSystem::DefaultTexture();
    const Vec2 tiling = glm::abs(m.MainTextureScale());
    return Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height())) * tiling;
}

GlowsOnScreen PlaceGlows(const CameraView& v, const std::vector<Transparent>& later, size_t first,
                         size_t last) {
    GlowsOnScreen on;
    const Mat4 projection = v.camera.ProjectionMatrix();
    for (size_t i = first; i < last; ++i) {
        ParticleSystem& system = *later[i].particles;
        const Vec2 texels = TexelsAcross(system);
        for (const auto& p : system.Particles()) {
            const Vec3 c = system.WorldPosition(p);
            const float depth = glm::dot(c - v.eye, v.forward);
            const float half = ParticleHalfSize(system, p);
            on.nearest = std::min(on.nearest, depth);
            if (depth <= v.camera.m_nearClipPlane) {
                on.behind = true;
                continue;
            }
            const Vec4 clip = v.viewProjection * Vec4(c, 1.0f);
            const float cx = v.pixels.x + (clip.x / clip.w * 0.5f + 0.5f) * v.pixels.width;
            const float cy = v.pixels.y + (clip.y / clip.w * 0.5f + 0.5f) * v.pixels.height;
            const float hx = half * projection[0][0] / depth * 0.5f * v.pixels.width;
            const float hy = half * projection[1][1] / depth * 0.5f * v.pixels.height;
            on.texel = std::min(
                {on.texel, 2.0f * hx / std::max(texels.x, 1.0f), 2.0f * hy / std::max(texels.y, 1.0f)});
            const float x0 = std::max(cx - hx, v.pixels.x),
                        x1 = std::min(cx + hx, v.pixels.x + v.pixels.width);
            const float y0 = std::max(cy - hy, v.pixels.y),
                        y1 = std::min(cy + hy, v.pixels.y + v.pixels.height);
            if (x1 <= x0 || y1 <= y0)
                continue;
            on.shaded += static_cast<double>(x1 - x0) * (y1 - y0);
            on.reach.Add(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                         static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)));
        }
    }
    return on;
}

// The layer's scale for the glows (frame pixels a side: as coarse as their smallest texel, up to
// kGlowLayerScale) where drawing them through it shades fewer pixels than drawing them into the frame
// (theirs over the scale squared, and the added quad's); 0 where they are to be drawn into the frame.
int GlowScale(const GlowsOnScreen& on) {
    if (on.behind || on.reach.Empty())
        return 0;
    const int scale = static_cast<int>(std::min(std::floor(on.texel), static_cast<float>(kGlowLayerScale)));
    const double added = static_cast<double>(on.reach.x1 - on.reach.x0) * (on.reach.y1 - on.reach.y0);
    return scale >= 2 && on.shaded / (scale * scale) + added < on.shaded ? scale : 0;
}

// The glows later[first, last) drawn into the glow layer, which is then added into the frame as a
// camera-facing quad at the nearest glow's distance, depth-tested: what is opaque in front of the
// glows hides them at the frame's own resolution. False, with nothing drawn, where the glows are not
// to go through the layer (GlowScale).
bool DrawSoftGlows(CameraView& v, const std::vector<Transparent>& later, size_t first, size_t last) {
    const GlowsOnScreen on = PlaceGlows(v, later, first, last);
    const int scale = GlowScale(on);
    if (scale == 0 || !GlowLayer::Begin(v.pixels, scale))
        return false;
    for (size_t i = first; i < last; ++i) {
        ParticleSystem& system = *later[i].particles;
        if (std::optional<Bounds> box = DrawParticles(system, v.camera))
            AddDrawn(*box, v.viewProjection, v.pixels, system.DrawMaterial().SmoothEdges());
    }
    const Vec4 at = v.viewProjection * Vec4(v.eye + v.forward * on.nearest, 1.0f);
    GlowLayer::End(
        v.pixels,
        Rect(static_cast<float>(on.reach.x0), static_cast<float>(on.reach.y0),
             static_cast<float>(on.reach.x1 - on.reach.x0), static_cast<float>(on.reach.y1 - on.reach.y0)),
        v.viewProjection, at.z / at.w);
    return true;
}

// The texture a particle system's quads show whole, where the processor can read it.
const Texture2D* WholeTexture(ParticleSystem& system) {
    const Material& m = system.DrawMaterial();
    if (m.MainTextureScale() != Vec2(1.0f) || m.MainTextureOffset() != Vec2(0.0f))
        return nullptr;
    return dynamic_cast<const Texture2D*>(m.MainTexture() ? m.MainTexture().get()
                                                          : ParticleSystem::DefaultTexture().get());
}

// A point in the world on the view: its pixel within the camera's rectangle and its depth (0 near
// to 1 far) as the depth test sees it.
Vec3 OnView(const CameraView& v, const Vec3& world) {
    const Vec4 clip = v.viewProjection * Vec4(world, 1.0f);
    return Vec3((clip.x / clip.w * 0.5f + 0.5f) * v.pixels.width,
                (clip.y / clip.w * 0.5f + 0.5f) * v.pixels.height, clip.z / clip.w * 0.5f + 0.5f);
}

// A particle system's quads on the view, as the processor draws them, and the frame pixels they reach.
std::vector<GlowQuad> QuadsOnView(const CameraView& v, ParticleSystem& system,
                                  const std::vector<ParticleQuad>& particles, DrawnArea& reach) {
    const Vec4 tint = system.DrawMaterial().Color();
    std::vector<GlowQuad> quads;
    for (const ParticleQuad& q : particles) {
        const Vec3 low = OnView(v, q.corners[0]), high = OnView(v, q.corners[2]);
        quads.push_back({Vec2(low), Vec2(high), q.color * tint, std::min(low.z, high.z)});
        reach.Add(static_cast<int>(std::floor(low.x)), static_cast<int>(std::floor(low.y)),
                  static_cast<int>(std::ceil(high.x)), static_cast<int>(std::ceil(high.y)));
    }
    return quads;
}

float NearestDepth(const std::vector<GlowQuad>& quads) {
    float nearest = 1.0f;
    for (const GlowQuad& q : quads)
        nearest = std::min(nearest, q.depth);
    return nearest;
}

// Whether the processor can draw a system that comes before the glows or after them: particles,
// alpha-blended or additive, showing a whole texture it can read, none reaching the camera's plane.
bool DrawableOnProcessor(const CameraView& v, const Transparent& t) {
    if (!t.particles || !WholeTexture(*t.particles))
        return false;
    const BlendMode blend = t.particles->DrawMaterial().Blend();
    if (blend != BlendMode::Transparent && blend != BlendMode::Additive)
        return false;
    for (const ParticleQuad& q : ParticleQuads(*t.particles, v.camera)) {
        if (glm::dot(q.corners[0] - v.eye, v.forward) <= v.camera.m_nearClipPlane)
            return false;
    }
    return true;
}

// A system the processor can draw (DrawableOnProcessor) drawn over the kept picture's colour that
// colourOf gives (asked for only where some of it shows), depth-tested against the picture. Returns
// the view's pixels it reaches where some of it shows (none otherwise).
DrawnArea DrawParticlesOver(CameraView& v, ParticleSystem& system, const HeldPicture& held,
                            const std::function<uint8_t*()>& colourOf) {
    const std::vector<ParticleQuad> particles = ParticleQuads(system, v.camera);
    DrawnArea area;
    const std::vector<GlowQuad> quads = QuadsOnView(v, system, particles, area);
    if (std::optional<Bounds> box = QuadsBox(particles))
        AddDrawn(*box, v.viewProjection, v.pixels, system.DrawMaterial().SmoothEdges());
    if (area.Empty() ||
        KeptScenery::HeldPictureHides({area.x0, area.y0, area.x1, area.y1}, NearestDepth(quads)))
        return {};  // nothing of it shows
    DrawQuadsOver(held, colourOf(), quads, *WholeTexture(system),
                  system.DrawMaterial().Blend() == BlendMode::Additive);
    return area;
}

// The first run of soft glows, and the particles before it, drawn on the processor into the kept
// picture the frame holds alone (GlowRaster: the glows through the same coarse layer as
// DrawSoftGlows draws and adds on the GPU), and the result put into the frame. Where that is the whole
// view and the particles after the glows can be drawn there too, they are, and the frame is held on
// the processor for the UI (HeldFrame). Returns how many of `later` are drawn (0 where that cannot be
// done: nothing is drawn then).
size_t AddFirstGlowsOnProcessor(CameraView& v, const std::vector<Transparent>& later) {
    if (!v.onlyKept || !GlowLayer::OnProcessorEnabled())
        return 0;
    size_t first = 0;
    while (first < later.size() && !SoftGlow(later[first]))
        ++first;
    size_t last = first;
    while (last < later.size() && SoftGlow(later[last]))
        ++last;
    if (first == last)
        return 0;
    for (size_t i = 0; i < last; ++i) {
        if (i < first ? !DrawableOnProcessor(v, later[i]) : !WholeTexture(*later[i].particles))
            return 0;
    }
    const GlowsOnScreen on = PlaceGlows(v, later, first, last);
    const int scale = GlowScale(on);
    const std::optional<HeldPicture> held = scale > 0 ? KeptScenery::HeldPicture(v.camera) : std::nullopt;
    if (!held)
        return 0;
    // What comes before the glows, into a copy of the picture where any of it shows.
    DrawnArea before;
    HeldPicture base = *held;
    static std::vector<uint8_t> copy;
    bool copied = false;
    for (size_t i = 0; i < first; ++i) {
        const DrawnArea area = DrawParticlesOver(v, *later[i].particles, *held, [&] {
            if (!copied) {
                copy.assign(held->colour, held->colour + static_cast<size_t>(held->width) * held->height * 4);
                base.colour = copy.data();
                copied = true;
            }
            return copy.data();
        });
        if (!area.Empty())
            before.Add(area.x0, area.y0, area.x1, area.y1);
    }
    static GlowPicture layer;
    BeginGlowPicture(layer, v.pixels.width, v.pixels.height, scale);
    for (size_t i = first; i < last; ++i) {
        ParticleSystem& system = *later[i].particles;
        const std::vector<ParticleQuad> particles = ParticleQuads(system, v.camera);
        DrawnArea area;
        DrawGlowQuads(layer, QuadsOnView(v, system, particles, area), *WholeTexture(system));
        if (std::optional<Bounds> box = QuadsBox(particles))
            AddDrawn(*box, v.viewProjection, v.pixels, system.DrawMaterial().SmoothEdges());
    }
    // The pixels that change: the glows' reach (frame pixels) and what came before them (the view's).
    DrawnArea changed;
    const int ox = static_cast<int>(v.pixels.x), oy = static_cast<int>(v.pixels.y);
    changed.Add(on.reach.x0 - ox, on.reach.y0 - oy, on.reach.x1 - ox, on.reach.y1 - oy);
    if (!before.Empty())
        changed.Add(before.x0, before.y0, before.x1, before.y1);
    PixelBox box{std::max(0, changed.x0), std::max(0, changed.y0), std::min(held->width, changed.x1),
                 std::min(held->height, changed.y1)};
    if (KeptScenery::ColourPending())
        box = {0, 0, held->width, held->height};  // the picture's colour is not in the frame yet
    size_t drawn = last;
    if (box.Width() > 0 && box.Height() > 0) {
        static std::vector<uint8_t> added;
        AddGlowPicture(layer, base, box, OnView(v, v.eye + v.forward * on.nearest).z, added);
        // All of the view: where the particles after the glows can be drawn over it here too, it is
        // held for the UI to be drawn over on the processor as well.
        size_t end = last;
        while (end < later.size() && DrawableOnProcessor(v, later[end]))
            ++end;
        if (box.Width() == held->width && box.Height() == held->height && end == later.size()) {
            for (size_t i = last; i < end; ++i)
                DrawParticlesOver(v, *later[i].particles, *held, [&] { return added.data(); });
            drawn = end;
            KeptScenery::HoldOrPutWhole(added);
        } else {
            KeptScenery::PutIntoFrame(box.x0, box.y0, box.Width(), box.Height(), added.data());
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    GlowLayer::NoteAddedOnProcessor();
    return drawn;
}

void DrawTransparent(CameraView& v, std::vector<Transparent>& later) {
    SortFarToNear(later);
    const bool glowLayer = v.toScreen && GlowLayer::Enabled();
    const size_t drawn = glowLayer ? AddFirstGlowsOnProcessor(v, later) : 0;
    if (drawn == 0)
        KeptScenery::PutColourNow();  // where it was left for the processor's glows
    v.onlyKept = false;
    if (drawn < later.size())
        HeldFrame::PutNow();  // the rest is drawn over it on the GPU
    for (size_t i = drawn; i < later.size(); ++i) {
        if (glowLayer && SoftGlow(later[i])) {
            size_t last = i + 1;
            while (last < later.size() && SoftGlow(later[last]))
                ++last;
            if (DrawSoftGlows(v, later, i, last)) {
                i = last - 1;
                continue;
            }
        }
        const Transparent& t = later[i];
        if (t.renderer) {
            if (DrawRenderer(*t.renderer, v.viewProjection, v.lights, v.eye) && v.toScreen) {
                AddDrawn(t.renderer->WorldBounds(), v.viewProjection, v.pixels,
                         t.renderer->DrawnMaterial()->SmoothEdges());
                v.drawn.push_back(t.renderer);
            }
        } else if (std::optional<Bounds> box = DrawParticles(*t.particles, v.camera); box && v.toScreen) {
            AddDrawn(*box, v.viewProjection, v.pixels, t.particles->DrawMaterial().SmoothEdges());
        }
    }
}

void InstallScenePasses() {
    RenderPipeline::AddPass(RenderPipeline::kScenePass, [] {
        DrawCalls() = 0;
        SceneRenderer::RenderAllCameras();
    });
    RenderPipeline::AddPass(RenderPipeline::kOverlayPass, [] {
        QuadDrawer::SetTopLeftOrigin(false);
        OverlayBehaviour::DrawAll();
    });
    RenderPipeline::AddPass(RenderPipeline::kCapturePass, [] { Capture::ProcessRequests(); });
}

}  // namespace

void InstallBuiltInPasses() {
    InstallScenePasses();
}

void SceneRenderer::RenderAllCameras() {
    Drawn() = DrawnArea{};
    Plain() = DrawnArea{};
    for (Camera* camera : Camera::AllCameras()) {
        if (!camera->IsDestroyed())
            Render(*camera);
    }
    const DrawnArea& area = Drawn();
    const DrawnArea& plain = Plain();
    GraphicsDevice::EndScene(area.x0, area.y0, area.x1, area.y1, plain.x0, plain.y0, plain.x1, plain.y1);
    RenderTarget::SetActive(nullptr);
}

void SceneRenderer::Render(Camera& camera) {
    if (!GraphicsDevice::IsReady())
        return;
    HeldFrame::PutNow();  // another camera's frame, held on the processor, goes in before this draws
    RenderTarget::SetActive(camera.m_targetTexture.get());
    const Rect pixels = camera.PixelRect();
    glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
               static_cast<GLsizei>(pixels.height));
    // Where the last frame's kept pictures covered the view, this one may well start from them alone.
    const bool mayCover = KeptScenery::CoversView(camera);
    if (!mayCover)
        ClearCamera(camera, pixels);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    CameraView view{camera,
                    camera.GetTransform()->Position(),
                    camera.GetTransform()->Forward(),
                    camera.ViewProjection(),
                    pixels,
                    camera.m_targetTexture == nullptr,
                    {},
                    {}};
    view.lights = GatherLights(view.eye);
    std::vector<std::pair<float, MeshRenderer*>> opaque;
    std::vector<Transparent> later;
    SortRenderers(view, opaque, later);
    AddParticles(view, later);
    const KeptPieces still = StillScenery(view, opaque);
    // Where the glows may well be added on the processor, which puts the whole view into the frame
    // then, the kept pictures' colour is left out of their copy.
    const bool colourLater = view.toScreen && GlowLayer::Enabled() && GlowLayer::OnProcessorEnabled() &&
                             std::any_of(later.begin(), later.end(), SoftGlow);
    const bool covered = mayCover && CoverFromKeptPictures(view, opaque, later, still, colourLater);
    if (!covered) {
        if (mayCover)
            ClearCamera(camera, pixels);
        const bool backdropKept = DrawKeptBackdrop(view, opaque, later);
        DrawKeptScenery(view, opaque, still, backdropKept ? KeptBackdrop::PicturesDrawn() : -1);
    }
    view.onlyKept = covered && opaque.empty();
    if (!view.onlyKept)
        KeptScenery::PutColourNow();
    DrawOpaque(view, opaque);
    DrawTransparent(view, later);
    if (view.toScreen && GraphicsDevice::OutlineMarks())
        EdgeMarks::Draw(camera, view.drawn);

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

int SceneRenderer::LastDrawCalls() {
    return DrawCalls();
}

}  // namespace engine
