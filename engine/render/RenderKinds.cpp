/*
 * Gathers in one place the field lists of the renderer's components and of two value types they
 * use, and registers the components by name. Each list pairs a text key with a member pointer, and
 * RegisterRenderKinds makes the five component types known under their kind names. The keys and
 * kind names are plain strings, separate from the C++ names, so renaming a member does not change
 * them.
 */
#include "engine/render/RenderKinds.h"

#include "engine/object/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void Rect::Fields(FieldList<Rect>& f) {
    // Here the keys differ from the member names: "m_x" fills x. Add returns the list, which lets
    // the calls be chained.
    f.Add("m_x", &Rect::x).Add("m_y", &Rect::y).Add("m_width", &Rect::width).Add("m_height", &Rect::height);
}

// As a static member of the class, this function can name members that code outside could not
// reach. The same holds for the lists below.
void Camera::Fields(FieldList<Camera>& f) {
    // m_rect is itself a Rect, a type with its own field list above.
    f.Add("m_depth", &Camera::m_depth)
        .Add("m_fieldOfView", &Camera::m_fieldOfView)
        .Add("m_nearClipPlane", &Camera::m_nearClipPlane)
        .Add("m_farClipPlane", &Camera::m_farClipPlane)
        .Add("m_clearFlags", &Camera::m_clearFlags)
        .Add("m_backgroundColor", &Camera::m_backgroundColor)
        .Add("m_rect", &Camera::m_rect)
        .Add("m_cullingMask", &Camera::m_cullingMask)
        .Add("m_isMain", &Camera::m_isMain);
}

void Light::Fields(FieldList<Light>& f) {
    f.Add("m_type", &Light::m_type)
        .Add("m_color", &Light::m_color)
        .Add("m_intensity", &Light::m_intensity)
        .Add("m_range", &Light::m_range)
        .Add("m_spotAngle", &Light::m_spotAngle)
        .Add("m_renderMode", &Light::m_renderMode);
}

void MeshFilter::Fields(FieldList<MeshFilter>& f) {
    f.Add("m_mesh", &MeshFilter::m_mesh);
}

void MeshRenderer::Fields(FieldList<MeshRenderer>& f) {
    // Only the material is listed here; the mesh is a field of MeshFilter.
    f.Add("m_sharedMaterial", &MeshRenderer::m_sharedMaterial);
}

// A burst is a plain value with its own list and is not registered as a kind below.
void ParticleBurst::Fields(FieldList<ParticleBurst>& f) {
    f.Add("m_time", &ParticleBurst::time).Add("m_count", &ParticleBurst::count);
}

// The texture of the particles comes with m_material (its main texture).
void ParticleSystem::Fields(FieldList<ParticleSystem>& f) {
    f.Add("m_duration", &ParticleSystem::m_duration)
        .Add("m_looping", &ParticleSystem::m_looping)
        .Add("m_playOnAwake", &ParticleSystem::m_playOnAwake)
        .Add("m_startDelay", &ParticleSystem::m_startDelay)
        .Add("m_rateOverTime", &ParticleSystem::m_rateOverTime)
        .Add("m_bursts", &ParticleSystem::m_bursts)
        .Add("m_maxParticles", &ParticleSystem::m_maxParticles)
        .Add("m_startLifetime", &ParticleSystem::m_startLifetime)
        .Add("m_startSpeed", &ParticleSystem::m_startSpeed)
        .Add("m_startSize", &ParticleSystem::m_startSize)
        .Add("m_startColor", &ParticleSystem::m_startColor)
        .Add("m_startColorMax", &ParticleSystem::m_startColorMax)
        .Add("m_gravityModifier", &ParticleSystem::m_gravityModifier)
        .Add("m_sizeOverLifetime", &ParticleSystem::m_sizeOverLifetime)
        .Add("m_colorOverLifetimeStart", &ParticleSystem::m_colorOverLifetimeStart)
        .Add("m_colorOverLifetimeEnd", &ParticleSystem::m_colorOverLifetimeEnd)
        .Add("m_shape", &ParticleSystem::m_shape)
        .Add("m_shapeRadius", &ParticleSystem::m_shapeRadius)
        .Add("m_coneAngle", &ParticleSystem::m_coneAngle)
        .Add("m_simulationSpace", &ParticleSystem::m_simulationSpace)
        .Add("m_material", &ParticleSystem::m_material)
        .Add("m_randomSeed", &ParticleSystem::m_randomSeed);
}

// A new component type needs both a Fields function and a line here.
void RegisterRenderKinds() {
    RegisterKind<Camera>("Camera");
    RegisterKind<Light>("Light");
    RegisterKind<MeshFilter>("MeshFilter");
    RegisterKind<MeshRenderer>("MeshRenderer");
    RegisterKind<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
