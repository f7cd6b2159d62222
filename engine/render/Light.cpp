#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/object/EnabledSet.h"

namespace engine {
namespace {

// A soft blue-grey sky and a warm floor bounce: clay reads well under it.
const Vec4 kDefaultSky{0.55f, 0.60f, 0.70f, 1.0f};
const Vec4 kDefaultGround{0.35f, 0.30f, 0.27f, 1.0f};

struct Ambient {
    Vec4 sky = kDefaultSky;
    Vec4 ground = kDefaultGround;
};

// The run's scenes set it; a fresh run starts from the defaults.
Ambient& AmbientState() {
    return Runtime::Run<Ambient>(Runtime::RunSlot::Ambient);
}

}  // namespace

void Light::OnEnable() {
    EnabledSet<Light>::Join(this);
}
void Light::OnDisable() {
    EnabledSet<Light>::Leave(this);
}
void Light::OnDestroy() {
    EnabledSet<Light>::Leave(this);
}

std::vector<Light*> Light::ActiveLights() {
    std::vector<Light*> lights = EnabledSet<Light>::Active();
    return lights;
}

Vec4 RenderSettings::AmbientSkyColor() {
    return AmbientState().sky;
}
void RenderSettings::SetAmbientSkyColor(const Vec4& c) {
    AmbientState().sky = c;
}
Vec4 RenderSettings::AmbientGroundColor() {
    return AmbientState().ground;
}
void RenderSettings::SetAmbientGroundColor(const Vec4& c) {
    AmbientState().ground = c;
}
void RenderSettings::Reset() {
    AmbientState() = Ambient{};
}

}  // namespace engine
