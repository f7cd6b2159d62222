#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Shader;
class Texture;

// Premultiplied: the source's colour is already weighted by its alpha (layers composed beforehand).
enum class BlendMode { Opaque, Transparent, Additive, Premultiplied };

// A shader and its named properties: colours ("_Color" is the main colour), textures ("_MainTex" is
// the main texture; "_UnderTex", "_Illum", "_SurfaceTex" ...) each with an offset and scale, vectors
// ("_SourceTexCoords"), floats. Copying a material copies every property; textures are shared.
// Everything here is plain CPU state and works without graphics.
class Material {
  public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    explicit Material(const std::string& shaderName);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader);

    // Main colour and texture.
    Vec4 Color() const { return GetColor("_Color"); }
    void SetColor(const Vec4& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vec2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vec2& o) { SetTextureOffset("_MainTex", o); }
    Vec2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vec2& s) { SetTextureScale("_MainTex", s); }

    // Unset colours read white; unset vectors zero; unset floats zero.
    Vec4 GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Vec4& c);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    // Every texture the material sets, by sampler name.
    std::vector<std::shared_ptr<Texture>> Textures() const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    Vec2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, const Vec2& offset);
    Vec2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, const Vec2& scale);
    Vec4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, const Vec4& v);
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    bool HasProperty(const std::string& name) const;
    // Takes every property of another material (the shader stays).
    void CopyPropertiesFrom(const Material& other);

    BlendMode Blend() const { return m_blend; }
    void SetBlend(BlendMode mode) { m_blend = mode; }
    bool DoubleSided() const { return m_doubleSided; }
    void SetDoubleSided(bool on) { m_doubleSided = on; }
    // Whether the frame's edge smoothing runs over what this material draws (on by default). A picture
    // filling the view behind everything (a backdrop) has no edges of its own to smooth.
    bool SmoothEdges() const { return m_smoothEdges; }
    void SetSmoothEdges(bool on) { m_smoothEdges = on; }
    // A picture behind everything its camera sees (the play scene's backdrop): drawn once into a
    // picture of its own and copied into each frame while nothing about it changes (KeptBackdrop).
    bool Backdrop() const { return m_backdrop; }
    void SetBackdrop(bool on) { m_backdrop = on; }
    // A soft additive glow, whose texture has no edge sharper than a texel: it may be drawn in a
    // layer coarser than the frame where its texels are bigger than the frame's pixels (GlowLayer).
    bool SoftGlow() const { return m_softGlow; }
    void SetSoftGlow(bool on) { m_softGlow = on; }
    // Everything that decides what the material draws is the same as the other's (the shader, the
    // properties, the textures themselves, blending and sides).
    bool SameLook(const Material& other) const;
    // Draw order among transparent objects of the same distance; lower first.
    int RenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int queue) { m_renderQueue = queue; }

    // Textures every shader sees unless a material sets its own ("_SprayTex").
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);
    static std::vector<std::shared_ptr<Texture>> GlobalTextures();
    static void ClearGlobals();

    // Sends the properties to the shader (current program) and binds its textures; a sampler with
    // no texture gets the material's, a global one, or a default (black for "_Illum", else white).
    // mainTexture, when given, stands in for "_MainTex".
    void Bind(Shader& shader, Texture* mainTexture = nullptr) const;

  private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
    };
    std::string m_name;
    std::shared_ptr<Shader> m_shader;
    std::map<std::string, Vec4> m_colors;
    std::map<std::string, TextureSlot> m_textures;
    std::map<std::string, Vec4> m_vectors;
    std::map<std::string, float> m_floats;
    BlendMode m_blend = BlendMode::Opaque;
    bool m_doubleSided = false;
    int m_renderQueue = 0;
    bool m_smoothEdges = true;
    bool m_backdrop = false;
    bool m_softGlow = false;
};

}  // namespace engine
