/*
 * Holds a material's properties in maps by name and hands them to a shader when something is
 * drawn. Setters create or overwrite an entry, while getters only look one up and fall back to a
 * neutral value, so reading never adds a property. Bind sends the colours, vectors and floats
 * first, then finds a texture for each of the shader's samplers. The global textures are one table
 * shared by all materials, which Bind consults when neither its caller nor the material supplies a
 * texture.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Built on the first call. The table shares ownership, so a global texture lives at least until
// its entry is replaced or cleared.
std::map<std::string, std::shared_ptr<Texture>>& Globals() {
    static std::map<std::string, std::shared_ptr<Texture>> globals;
    return globals;
}

Texture2D* DefaultTexture(const std::string& sampler) {
    static const std::shared_ptr<Texture2D> black = [] {
        auto t = std::make_shared<Texture2D>(1, 1, Color32{0, 0, 0, 255});
        t->SetName("black");
        return t;
    }();
    return sampler == "_Illum" ? black.get() : Texture2D::White().get();
}

}  // namespace

// A null shader becomes the lit one. The constructor by name passes through here too, so a name
// for which Find gives null ends the same way.
Material::Material(std::shared_ptr<Shader> shader)
    : m_shader(shader ? std::move(shader) : Shader::Find("Potwise/Lit")) {}

Material::Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {}

// Null is ignored and the present shader stays.
void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (shader)
        m_shader = std::move(shader);
}

Vec4 Material::GetColor(const std::string& name) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Vec4(1.0f) : it->second;
}
void Material::SetColor(const std::string& name, const Vec4& c) {
    m_colors[name] = c;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.texture;
}
// Only the slot's texture is replaced; an offset or scale set earlier stays. Null keeps the slot
// too, and Bind then looks among the globals.
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    m_textures[name].texture = std::move(texture);
}

Vec2 Material::GetTextureOffset(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vec2(0.0f) : it->second.offset;
}
void Material::SetTextureOffset(const std::string& name, const Vec2& offset) {
    m_textures[name].offset = offset;
}

Vec2 Material::GetTextureScale(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vec2(1.0f) : it->second.scale;
}
void Material::SetTextureScale(const std::string& name, const Vec2& scale) {
    m_textures[name].scale = scale;
}

Vec4 Material::GetVector(const std::string& name) const {
    auto it = m_vectors.find(name);
    return it == m_vectors.end() ? Vec4(0.0f) : it->second;
}
void Material::SetVector(const std::string& name, const Vec4& v) {
    m_vectors[name] = v;
}

float Material::GetFloat(const std::string& name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}
void Material::SetFloat(const std::string& name, float v) {
    m_floats[name] = v;
}

// A slot made by setting just an offset or scale counts, even with no texture in it.
bool Material::HasProperty(const std::string& name) const {
    return m_colors.count(name) || m_textures.count(name) || m_vectors.count(name) || m_floats.count(name);
}

// Whole maps are replaced, so properties that the other material lacks disappear here. The name
// stays, like the shader. A new property member must be added to this list by hand.
void Material::CopyPropertiesFrom(const Material& other) {
    m_colors = other.m_colors;
    m_textures = other.m_textures;
    m_vectors = other.m_vectors;
    m_floats = other.m_floats;
    m_blend = other.m_blend;
    m_doubleSided = other.m_doubleSided;
    m_renderQueue = other.m_renderQueue;
    m_smoothEdges = other.m_smoothEdges;
    m_backdrop = other.m_backdrop;
    m_softGlow = other.m_softGlow;
}

std::vector<std::shared_ptr<Texture>> Material::Textures() const {
    std::vector<std::shared_ptr<Texture>> all;
    for (const auto& [name, slot] : m_textures) {
        if (slot.texture)
            all.push_back(slot.texture);
    }
    return all;
}

// Textures are compared by pointer, so new pixels in the same texture go unnoticed. A colour set
// to white differs from an unset one, though both read white. Render queue, edge smoothing,
// backdrop and soft glow are left out.
bool Material::SameLook(const Material& other) const {
    auto sameSlots = [](const std::map<std::string, TextureSlot>& a,
                        const std::map<std::string, TextureSlot>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.first == y.first && x.second.texture == y.second.texture &&
                   x.second.offset == y.second.offset && x.second.scale == y.second.scale;
        });
    };
    return m_shader == other.m_shader && m_colors == other.m_colors &&
           sameSlots(m_textures, other.m_textures) && m_vectors == other.m_vectors &&
           m_floats == other.m_floats && m_blend == other.m_blend && m_doubleSided == other.m_doubleSided;
}

void Material::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    Globals()[name] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetGlobalTexture(const std::string& name) {
    auto it = Globals().find(name);
    return it == Globals().end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> Material::GlobalTextures() {
    std::vector<std::shared_ptr<Texture>> all;
    for (const auto& [name, texture] : Globals()) {
        if (texture)
            all.push_back(texture);
    }
    return all;
}

void Material::ClearGlobals() {
    Globals().clear();
}

void Material::Bind(Shader& shader, Texture* mainTexture) const {
    // Uniforms keep their value between draws, so without this the previous material's colour
    // would tint this one.
    if (!m_colors.count("_Color"))
        shader.SetVec4("_Color", Vec4(1.0f));
    for (const auto& [name, c] : m_colors)
        shader.SetVec4(name, c);
    for (const auto& [name, v] : m_vectors)
        shader.SetVec4(name, v);
    for (const auto& [name, f] : m_floats)
        shader.SetFloat(name, f);
    int unit = 0;
    for (const std::string& sampler : shader.Samplers()) {
        Texture* texture = nullptr;
        Vec2 offset(0.0f), scale(1.0f);
        auto it = m_textures.find(sampler);
        if (it != m_textures.end()) {
            texture = it->second.texture.get();
            offset = it->second.offset;
            scale = it->second.scale;
        }
        if (sampler == "_MainTex" && mainTexture)
            texture = mainTexture;
        if (!texture)
            texture = GetGlobalTexture(sampler).get();
        // The unit first: making a texture binds it on the active unit.
        glActiveTexture(GL_TEXTURE0 + unit);
        // A handle of 0 counts as no texture and leads to the default.
        unsigned handle = texture ? texture->GlHandle() : 0;
        if (!handle)
            handle = DefaultTexture(sampler)->GlHandle();
        glBindTexture(GL_TEXTURE_2D, handle);
        shader.SetInt(sampler, unit);
        // Scale goes in xy and offset in zw: scale (2, 2) with offset (0.5, 0) is sent as (2, 2,
        // 0.5, 0).
        shader.SetVec4(sampler + "_ST", Vec4(scale, offset));
        ++unit;
    }
    // Later binds that choose no unit then land on unit 0, not on the last sampler's.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
