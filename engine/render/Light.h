#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {

enum class LightType { Directional, Point, Spot };

// Where a point or spot light is worked out when the device lights matte surfaces per vertex: Auto
// and Pixel at every pixel (a pool of light may be smaller than a triangle), Vertex at the vertices
// only, which is cheaper and looks the same on surfaces finely cut for it.
enum class LightRenderMode { Auto, Pixel, Vertex };

// A light; on while the component is enabled and its object active. Directional and spot lights shine
// along their object's +Z. Colour is authored as a display colour.
class Light : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<Light>& f);

    LightType m_type = LightType::Directional;
    Vec4 m_color{1.0f};
    float m_intensity = 1.0f;
    // Point and spot lights fade to nothing at this distance.
    float m_range = 10.0f;
    // Full cone angle of a spot light, degrees.
    float m_spotAngle = 30.0f;
    LightRenderMode m_renderMode = LightRenderMode::Auto;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Lights that shine now, in the order they were switched on.
    static std::vector<Light*> ActiveLights();
};

// Scene-wide lighting: the hemisphere ambient term (sky from above, ground from below).
class RenderSettings {
  public:
    static Vec4 AmbientSkyColor();
    static void SetAmbientSkyColor(const Vec4& c);
    static Vec4 AmbientGroundColor();
    static void SetAmbientGroundColor(const Vec4& c);
    static void Reset();
};

}  // namespace engine
