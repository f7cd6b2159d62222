#include "engine/render/BuiltInShaders.h"

#include "engine/render/Shader.h"

namespace engine {
namespace {

// What the vertex stages of lit meshes share: the vertex and its normal placed in the world and on
// the screen. With VERTEX_LIGHTING the ambient and directional light falling on the vertex is worked
// out here too, and the pixels add the point and spot lights and multiply their colour by the sum
// (see the lighting code below for why that equals lighting the colour).
constexpr const char* kLitVertexCommon = R"(
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_worldPosition;
out vec3 v_normal;
#ifdef VERTEX_LIGHTING
out vec3 v_light;
#endif
void PlaceLitVertex() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = mat3(u_normalMatrix) * a_normal;
#ifdef VERTEX_LIGHTING
    v_light = VertexLight(v_worldPosition, normalize(v_normal));
#endif
    gl_Position = u_viewProjection * world;
}
)";

// The texture coordinates of each sampled texture get their scale (xy) and offset (zw) here, once per
// vertex rather than once per pixel.
constexpr const char* kLitVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_mainUv;
#ifdef ILLUM
uniform vec4 _Illum_ST;
out vec2 v_illumUv;
#endif
void main() {
    PlaceLitVertex();
    v_mainUv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
#ifdef ILLUM
    v_illumUv = a_uv * _Illum_ST.xy + _Illum_ST.zw;
#endif
}
)";

constexpr const char* kSprayVertex = R"(
uniform vec4 _UnderTex_ST;
out vec2 v_uv;
out vec2 v_underUv;
void main() {
    PlaceLitVertex();
    v_uv = a_uv;
    v_underUv = a_uv * _UnderTex_ST.xy + _UnderTex_ST.zw;
}
)";

constexpr const char* kUnlitVertex = R"(
in vec3 a_position;
in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform vec4 _MainTex_ST;
out vec2 v_uv;
void main() {
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = u_viewProjection * (u_model * vec4(a_position, 1.0));
}
)";

// Lighting in linear space, written out display-encoded (the frame buffer holds display values).
// Without the highlight and the glow, the light is the colour times what the lights add up to, and
// display encoding is a power, so ToDisplay(ToLinear(c) * light) equals c * ToDisplay(light) (within
// the fitted curves' half level): that is what lets VERTEX_LIGHTING skip the curves per pixel.
// Each variant is built for the lights of the frame: DIRECTIONAL_LIGHTS and LOCAL_LIGHTS (point and
// spot) give how many of each there are, so every light costs only its own kind of work per pixel;
// SPECULAR is defined for glossy materials only (the highlight needs the view direction and a pow).
// Directions come normalised from the CPU; a point light is a spot light that lights every direction.
constexpr const char* kLighting = R"(
precision highp float;
#ifndef DIRECTIONAL_LIGHTS
#define DIRECTIONAL_LIGHTS 0
#endif
#ifndef LOCAL_LIGHTS
#define LOCAL_LIGHTS 0
#endif
#ifndef VERTEX_LOCAL_LIGHTS
#define VERTEX_LOCAL_LIGHTS 0
#endif
#define PIXEL_LOCAL_LIGHTS (LOCAL_LIGHTS - VERTEX_LOCAL_LIGHTS)
#if DIRECTIONAL_LIGHTS > 0
uniform vec3 u_directionalToLight[DIRECTIONAL_LIGHTS];  // unit vector towards the light
uniform vec3 u_directionalColor[DIRECTIONAL_LIGHTS];    // linear colour x intensity
#endif
#if LOCAL_LIGHTS > 0
uniform vec4 u_localPosition[LOCAL_LIGHTS];  // xyz position, w = 1 / range
uniform vec3 u_localColor[LOCAL_LIGHTS];
uniform vec4 u_localSpot[LOCAL_LIGHTS];      // xyz unit spot direction, w = cos(outer half angle); -2: all round
#endif
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
#ifdef SPECULAR
uniform vec3 u_cameraPosition;
uniform vec2 u_specular;  // x: strength, y: exponent
#endif

// Display values to linear and back (gamma 2.2) without pow, which a software rasterizer pays for
// dearly on every pixel: fitted curves within half a display level of c^2.2 and a quarter of one of
// c^(1/2.2), rising all the way.
vec3 ToLinear(vec3 c) {
    c = max(c, vec3(0.0));
    return c * c * (0.547045494 + c * (1.04097125 + c * (-0.976227010 + c * 0.390902262)));
}
vec3 ToDisplay(vec3 c) {
    c = max(c, vec3(0.0));
    vec3 s1 = sqrt(c);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return 0.952655471 * s1 + 0.138759396 * s2 - 0.0265495181 * s3 + c * (0.0267381032 * s1 - 0.0914138570);
}

// A soft, wrapped key light with a small highlight, suited to clay and glaze.
vec3 Shade(vec3 albedo, vec3 n, vec3 view, vec3 toLight) {
    const float wrap = 0.35;
    float facing = dot(n, toLight);
    vec3 c = albedo * clamp(facing * (1.0 / (1.0 + wrap)) + wrap / (1.0 + wrap), 0.0, 1.0);
#ifdef SPECULAR
    vec3 h = normalize(toLight + view);
    c += vec3(u_specular.x * pow(max(dot(n, h), 0.0), u_specular.y) * step(0.0, facing));
#endif
    return c;
}

// The ambient and directional lights: they change slowly across a surface.
vec3 DistantLight(vec3 albedo, vec3 n, vec3 view) {
    vec3 sum = albedo * mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
#if DIRECTIONAL_LIGHTS > 0
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i)
        sum += Shade(albedo, n, view, u_directionalToLight[i]) * u_directionalColor[i];
#endif
    return sum;
}

#if LOCAL_LIGHTS > 0
// Point and spot light i.
vec3 LocalLight(int i, vec3 albedo, vec3 position, vec3 n, vec3 view) {
    vec3 d = u_localPosition[i].xyz - position;
    float dist = length(d);
    vec3 toLight = d / max(dist, 1e-4);
    float r = clamp(1.0 - dist * u_localPosition[i].w, 0.0, 1.0);
    float outer = u_localSpot[i].w;
    float attenuation = r * r * smoothstep(outer, mix(outer, 1.0, 0.25), dot(-toLight, u_localSpot[i].xyz));
    return Shade(albedo, n, view, toLight) * u_localColor[i] * attenuation;
}
#endif

vec3 ViewDirection(vec3 position) {
#ifdef SPECULAR
    return normalize(u_cameraPosition - position);
#else
    return vec3(0.0);
#endif
}

vec3 Light(vec3 albedo, vec3 position, vec3 normal) {
    vec3 n = normalize(normal);
    vec3 view = ViewDirection(position);
    vec3 sum = DistantLight(albedo, n, view);
#if LOCAL_LIGHTS > 0
    for (int i = 0; i < LOCAL_LIGHTS; ++i)
        sum += LocalLight(i, albedo, position, n, view);
#endif
    return sum;
}

// The two halves of the light on a matte surface: at the vertices the ambient, directional and
// vertex-only local lights; at each pixel the other local lights. With nothing left for the pixels
// the vertex hands on the light display-encoded already, and the pixel only multiplies.
vec3 VertexLight(vec3 position, vec3 n) {
    vec3 sum = DistantLight(vec3(1.0), n, vec3(0.0));
#if VERTEX_LOCAL_LIGHTS > 0
    for (int i = PIXEL_LOCAL_LIGHTS; i < LOCAL_LIGHTS; ++i)
        sum += LocalLight(i, vec3(1.0), position, n, vec3(0.0));
#endif
#if PIXEL_LOCAL_LIGHTS > 0
    return sum;
#else
    return ToDisplay(sum);
#endif
}
vec3 PixelLight(vec3 vertexLight, vec3 position, vec3 normal) {
#if PIXEL_LOCAL_LIGHTS > 0
    vec3 n = normalize(normal);
    vec3 sum = vertexLight;
    for (int i = 0; i < PIXEL_LOCAL_LIGHTS; ++i)
        sum += LocalLight(i, vec3(1.0), position, n, vec3(0.0));
    return ToDisplay(sum);
#else
    return vertexLight;
#endif
}
)";

// _Illum adds light where its texture is bright; ILLUM is defined only when the material has one.
constexpr const char* kLitFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_mainUv;
#ifdef ILLUM
in vec2 v_illumUv;
uniform sampler2D _Illum;
#endif
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
#ifdef VERTEX_LIGHTING
in vec3 v_light;
#endif
void main() {
    vec4 base = _Color * texture(_MainTex, v_mainUv);
#ifdef VERTEX_LIGHTING
    fragColor = vec4(base.rgb * PixelLight(v_light, v_worldPosition, v_normal), base.a);
#else
    vec3 lit = Light(ToLinear(base.rgb), v_worldPosition, v_normal);
#ifdef ILLUM
    lit += ToLinear(texture(_Illum, v_illumUv).rgb);
#endif
    fragColor = vec4(ToDisplay(lit), base.a);
#endif
}
)";

constexpr const char* kSprayFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_underUv;
uniform vec4 _Color;
uniform sampler2D _UnderTex;
uniform sampler2D _SprayTex;
out vec4 fragColor;
#ifdef VERTEX_LIGHTING
in vec3 v_light;
#endif
void main() {
    vec4 under = texture(_UnderTex, v_underUv);
    float paint = texture(_SprayTex, v_uv).a;
    vec4 base = mix(_Color, under, paint);
#ifdef VERTEX_LIGHTING
    fragColor = vec4(base.rgb * PixelLight(v_light, v_worldPosition, v_normal), 1.0);
#else
    fragColor = vec4(ToDisplay(Light(ToLinear(base.rgb), v_worldPosition, v_normal)), 1.0);
#endif
}
)";

constexpr const char* kUnlitFragment = R"(
precision highp float;
in vec2 v_uv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = _Color * texture(_MainTex, v_uv); }
)";

// Particles come as camera-facing quads built on the CPU, with a colour per vertex; the texture's
// scale and offset are applied per vertex.
constexpr const char* kParticleVertex = R"(
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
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
out vec4 fragColor;
void main() { fragColor = v_color * _Color * texture(_MainTex, v_uv); }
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

std::string WithLighting(const char* body) {
    return std::string(kLighting) + body;
}

std::string LitVertex(const char* body) {
    return std::string(kLighting) + kLitVertexCommon + body;
}

}  // namespace

std::vector<std::shared_ptr<Shader>> MakeBuiltInShaders() {
    return {
        std::make_shared<Shader>("Potwise/Lit", LitVertex(kLitVertex), WithLighting(kLitFragment), true),
        std::make_shared<Shader>("Potwise/Spray", LitVertex(kSprayVertex), WithLighting(kSprayFragment),
                                 true),
        std::make_shared<Shader>("Potwise/Unlit", kUnlitVertex, kUnlitFragment),
        std::make_shared<Shader>("Potwise/Particle", kParticleVertex, kParticleFragment),
        std::make_shared<Shader>("Potwise/UI", kScreenVertex, kUiFragment),
        std::make_shared<Shader>("Potwise/Stamp", kScreenVertex, kStampFragment),
    };
}

}  // namespace engine
