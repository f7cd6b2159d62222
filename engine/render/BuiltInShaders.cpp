#include "engine/render/BuiltInShaders.h"

#include "engine/render/Shader.h"

namespace engine {
namespace {

// Every mesh shader shares this vertex stage. Texture coordinates of each property get their own
// scale (xy) and offset (zw).
constexpr const char* kMeshVertex = R"(
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = mat3(u_normalMatrix) * a_normal;
    v_uv = a_uv;
    gl_Position = u_viewProjection * world;
}
)";

// Lighting in linear space, written out sRGB-encoded (the frame buffer holds display values).
constexpr const char* kLighting = R"(
precision highp float;
const int MAX_LIGHTS = 8;
uniform int u_lightCount;
uniform vec4 u_lightPosition[MAX_LIGHTS];   // xyz position, or the direction light travels (w = 0)
uniform vec4 u_lightColor[MAX_LIGHTS];      // linear colour x intensity
uniform vec4 u_lightSpot[MAX_LIGHTS];       // xyz spot direction, w = cos(outer half angle), or -2
uniform float u_lightRange[MAX_LIGHTS];
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPosition;
uniform float _Glossiness;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

// A soft, wrapped key light with a small highlight, suited to clay and glaze.
vec3 Light(vec3 albedo, vec3 position, vec3 normal) {
    vec3 n = normalize(normal);
    vec3 view = normalize(u_cameraPosition - position);
    vec3 sum = albedo * mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= u_lightCount) break;
        vec3 toLight;
        float attenuation = 1.0;
        if (u_lightPosition[i].w == 0.0) {
            toLight = -normalize(u_lightPosition[i].xyz);
        } else {
            vec3 d = u_lightPosition[i].xyz - position;
            float dist = length(d);
            toLight = d / max(dist, 1e-4);
            float r = clamp(1.0 - dist / max(u_lightRange[i], 1e-4), 0.0, 1.0);
            attenuation = r * r;
            if (u_lightSpot[i].w > -1.5) {
                float cosAngle = dot(-toLight, normalize(u_lightSpot[i].xyz));
                float outer = u_lightSpot[i].w;
                attenuation *= smoothstep(outer, mix(outer, 1.0, 0.25), cosAngle);
            }
        }
        float wrap = 0.35;
        float diffuse = clamp((dot(n, toLight) + wrap) / (1.0 + wrap), 0.0, 1.0);
        vec3 h = normalize(toLight + view);
        float gloss = clamp(_Glossiness, 0.0, 1.0);
        float specular = gloss * pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * step(0.0, dot(n, toLight));
        sum += (albedo * diffuse + vec3(specular * 0.5)) * u_lightColor[i].rgb * attenuation;
    }
    return sum;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _Illum;
uniform vec4 _Illum_ST;
out vec4 fragColor;
void main() {
    vec4 base = _Color * texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw);
    vec3 lit = Light(ToLinear(base.rgb), v_worldPosition, v_normal);
    // _Illum adds light where its texture is bright (black by default).
    lit += ToLinear(texture(_Illum, v_uv * _Illum_ST.xy + _Illum_ST.zw).rgb);
    fragColor = vec4(ToDisplay(lit), base.a);
}
)";

constexpr const char* kSprayFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 _Color;
uniform sampler2D _UnderTex;
uniform vec4 _UnderTex_ST;
uniform sampler2D _SprayTex;
out vec4 fragColor;
void main() {
    vec4 under = texture(_UnderTex, v_uv * _UnderTex_ST.xy + _UnderTex_ST.zw);
    float paint = texture(_SprayTex, v_uv).a;
    vec4 base = mix(_Color, under, paint);
    fragColor = vec4(ToDisplay(Light(ToLinear(base.rgb), v_worldPosition, v_normal)), 1.0);
}
)";

constexpr const char* kUnlitFragment = R"(
precision highp float;
in vec2 v_uv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
out vec4 fragColor;
void main() { fragColor = _Color * texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw); }
)";

// Particles come as camera-facing quads built on the CPU, with a colour per vertex.
constexpr const char* kParticleVertex = R"(
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
out vec4 fragColor;
void main() { fragColor = v_color * _Color * texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw); }
)";

// Pixel-space drawing (UI, textures drawn into rectangles): u_projection maps target pixels to clip space.
constexpr const char* kScreenVertex = R"(
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = v_color * _Color * texture(_MainTex, v_uv); }
)";

// The stamp rectangle covers _SourceTexCoords (x, y, w, h, normalised, y from the bottom) of the
// surface: where the stamp has alpha, the surface's red channel goes dark.
constexpr const char* kStampFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform sampler2D _SurfaceTex;
uniform vec4 _SourceTexCoords;
out vec4 fragColor;
void main() {
    vec4 stamp = texture(_MainTex, v_uv);
    vec4 surface = texture(_SurfaceTex, _SourceTexCoords.xy + v_uv * _SourceTexCoords.zw);
    fragColor = vec4(surface.r * (1.0 - stamp.a), surface.g, surface.b, 1.0);
}
)";

std::string Fragment(const char* body) {
    return std::string(kLighting) + body;
}

}  // namespace

std::vector<std::shared_ptr<Shader>> MakeBuiltInShaders() {
    return {
        std::make_shared<Shader>("Potwise/Lit", kMeshVertex, Fragment(kLitFragment)),
        std::make_shared<Shader>("Potwise/Spray", kMeshVertex, Fragment(kSprayFragment)),
        std::make_shared<Shader>("Potwise/Unlit", kMeshVertex, kUnlitFragment),
        std::make_shared<Shader>("Potwise/Particle", kParticleVertex, kParticleFragment),
        std::make_shared<Shader>("Potwise/UI", kScreenVertex, kUiFragment),
        std::make_shared<Shader>("Potwise/Stamp", kScreenVertex, kStampFragment),
    };
}

}  // namespace engine
