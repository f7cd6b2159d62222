#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/GraphicsDevice.h"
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

namespace engine {
namespace {

constexpr int kMaxLights = 8;

// The frame's lights as the lit shaders take them: directional lights, then point and spot lights.
struct FrameLights {
    int directional = 0;
    Vec3 toLight[kMaxLights];
    Vec3 directionalColor[kMaxLights];
    int local = 0;
    Vec4 localPosition[kMaxLights];  // w = 1 / range
    Vec3 localColor[kMaxLights];
    Vec4 localSpot[kMaxLights];  // w = cos(outer half angle), -2 for a point light
};

int& DrawCalls() {
    static int calls = 0;
    return calls;
}

Vec3 ToLinear(const Vec4& c) {
    return glm::pow(glm::max(Vec3(c), Vec3(0.0f)), Vec3(2.2f));
}

bool OnMask(const Camera& camera, const GameObject* o) {
    const int layer = o->Layer();
    return layer >= 0 && layer < 32 && (camera.m_cullingMask & (1u << layer)) != 0;
}

// Directional lights first (the key light), then point and spot lights nearest the camera.
FrameLights GatherLights(const Vec3& cameraPosition) {
    std::vector<Light*> lights = Light::ActiveLights();
    std::stable_sort(lights.begin(), lights.end(), [&](const Light* a, const Light* b) {
        bool ad = a->m_type == LightType::Directional, bd = b->m_type == LightType::Directional;
        if (ad != bd)
            return ad;
        return glm::distance(a->GetTransform()->Position(), cameraPosition) <
               glm::distance(b->GetTransform()->Position(), cameraPosition);
    });
    FrameLights out;
    for (Light* l : lights) {
        if (out.directional + out.local == kMaxLights)
            break;
        const Transform* t = l->GetTransform();
        const Vec3 color = ToLinear(l->m_color) * std::max(l->m_intensity, 0.0f);
        if (l->m_type == LightType::Directional) {
            const int i = out.directional++;
            out.toLight[i] = -glm::normalize(t->Forward());
            out.directionalColor[i] = color;
            continue;
        }
        const int i = out.local++;
        out.localPosition[i] = Vec4(t->Position(), 1.0f / std::max(l->m_range, 1e-4f));
        out.localColor[i] = color;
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
// highlight only on glossy materials, the glow texture only where there is one.
std::string LitVariant(const FrameLights& lights, const Material& material) {
    std::string defines = "DIRECTIONAL_LIGHTS " + std::to_string(lights.directional) + "\nLOCAL_LIGHTS " +
                          std::to_string(lights.local);
    if (material.GetFloat("_Glossiness") > 0.0f)
        defines += "\nSPECULAR";
    if (HasTexture(material, "_Illum"))
        defines += "\nILLUM";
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

void DrawRenderer(MeshRenderer& renderer, const Mat4& viewProjection, const FrameLights& lights,
                  const Vec3& cameraPosition) {
    Material* material = renderer.DrawnMaterial();
    Mesh* mesh = renderer.GetMesh();
    if (!material || !mesh)
        return;
    Shader* shader = material->GetShader().get();
    if (!shader || !(shader->IsLit() ? shader->UseVariant(LitVariant(lights, *material)) : shader->Use()))
        return;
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
        return;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++DrawCalls();
}

// Camera-facing quads for every live particle.
void DrawParticles(ParticleSystem& system, const Camera& camera) {
    if (system.ParticleCount() == 0)
        return;
    const Transform* ct = camera.GetTransform();
    const Vec3 right = ct->Right(), up = ct->Up();
    std::vector<QuadVertex> quads;
    quads.reserve(static_cast<size_t>(system.ParticleCount()) * 6);
    // Alpha-blended particles draw far to near; additive ones in any order.
    const Vec3 eye = ct->Position(), forward = ct->Forward();
    std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
    order.reserve(system.Particles().size());
    for (const auto& p : system.Particles())
        order.emplace_back(glm::dot(system.WorldPosition(p) - eye, forward), &p);
    if (system.DrawMaterial().Blend() == BlendMode::Transparent) {
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    for (const auto& [distance, particle] : order) {
        const auto& p = *particle;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half =
            0.5f * p.size * glm::mix(system.m_sizeOverLifetime.x, system.m_sizeOverLifetime.y, t);
        const Vec4 color =
            p.color * glm::mix(system.m_colorOverLifetimeStart, system.m_colorOverLifetimeEnd, t);
        const Vec3 c = system.WorldPosition(p);
        const Vec3 corners[4] = {c + (-right - up) * half, c + (right - up) * half, c + (right + up) * half,
                                 c + (-right + up) * half};
        QuadDrawer::AppendQuad(quads, corners, Rect(0, 0, 1, 1), color);
    }
    Material& material = system.DrawMaterial();
    Shader* shader = material.GetShader().get();
    if (!shader || !shader->Use())
        return;
    shader->SetMat4("u_viewProjection", camera.ViewProjection());
    material.Bind(*shader, material.MainTexture() ? nullptr : ParticleSystem::DefaultTexture().get());
    QuadDrawer::DrawInWorld(quads, material.Blend());
    ++DrawCalls();
}

void ClearCamera(const Camera& camera, const Rect& pixels) {
    if (camera.m_clearFlags == CameraClearFlags::Nothing)
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
              static_cast<GLsizei>(pixels.height));
    RenderTarget::Clear(camera.m_clearFlags == CameraClearFlags::SolidColor, true, camera.m_backgroundColor);
    glDisable(GL_SCISSOR_TEST);
}

struct Transparent {
    float distance;
    int queue;
    MeshRenderer* renderer;
    ParticleSystem* particles;
};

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
    for (Camera* camera : Camera::AllCameras()) {
        if (!camera->IsDestroyed())
            Render(*camera);
    }
    RenderTarget::SetActive(nullptr);
}

void SceneRenderer::Render(Camera& camera) {
    if (!GraphicsDevice::IsReady())
        return;
    RenderTarget::SetActive(camera.m_targetTexture.get());
    const Rect pixels = camera.PixelRect();
    glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
               static_cast<GLsizei>(pixels.height));
    ClearCamera(camera, pixels);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const Vec3 eye = camera.GetTransform()->Position();
    const Vec3 forward = camera.GetTransform()->Forward();
    const Mat4 viewProjection = camera.ViewProjection();
    const FrameLights lights = GatherLights(eye);

    std::vector<Transparent> later;
    for (MeshRenderer* r : MeshRenderer::ActiveRenderers()) {
        if (!OnMask(camera, r->GetGameObject()))
            continue;
        Material* m = r->DrawnMaterial();
        if (!m)
            continue;
        if (m->Blend() == BlendMode::Opaque) {
            DrawRenderer(*r, viewProjection, lights, eye);
        } else {
            float d = glm::dot(r->WorldBounds().center - eye, forward);
            later.push_back({d, m->RenderQueue(), r, nullptr});
        }
    }
    for (ParticleSystem* p : ParticleSystem::ActiveSystems()) {
        if (!OnMask(camera, p->GetGameObject()) || p->ParticleCount() == 0)
            continue;
        float d = glm::dot(p->GetTransform()->Position() - eye, forward);
        later.push_back({d, p->DrawMaterial().RenderQueue(), nullptr, p});
    }
    // Far to near; the render queue breaks ties.
    std::stable_sort(later.begin(), later.end(), [](const Transparent& a, const Transparent& b) {
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.queue < b.queue;
    });
    for (const Transparent& t : later) {
        if (t.renderer) {
            DrawRenderer(*t.renderer, viewProjection, lights, eye);
        } else {
            DrawParticles(*t.particles, camera);
        }
    }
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
