#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}

void Forget(Light* light) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), light), all.end());
}

// A soft blue-grey sky and a warm floor bounce: clay reads well under it.
const Vec4 kDefaultSky{0.55f, 0.60f, 0.70f, 1.0f};
const Vec4 kDefaultGround{0.35f, 0.30f, 0.27f, 1.0f};

struct Ambient {
    Vec4 sky = kDefaultSky;
    Vec4 ground = kDefaultGround;
};

Ambient& AmbientState() {
    static Ambient ambient;
    return ambient;
}

}  // namespace

void Light::OnEnable() {
    Forget(this);
    Registry().push_back(this);
}
void Light::OnDisable() {
    Forget(this);
}
void Light::OnDestroy() {
    Forget(this);
}

std::vector<Light*> Light::ActiveLights() {
    std::vector<Light*> lights;
    for (Light* l : Registry()) {
        if (!l->IsDestroyed() && l->IsActiveAndEnabled())
            lights.push_back(l);
    }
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
