#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

// Vertex attribute slots every shader of ours uses.
enum VertexAttribute : unsigned { kAttribPosition = 0, kAttribNormal = 1, kAttribUv = 2, kAttribColor = 3 };

// A GL program built from GLSL sources. Sources carry no #version line: "#version 330 core" is put in
// front ("#version 300 es" on an ES context), and they keep to what GLSL ES 3.00 can express. The
// program is compiled on first use in each GL context; a failure is logged once and the shader
// then draws nothing.
//
// A shader can be built in variants: the same sources with #define lines in front (how many lights
// of each kind there are, whether a feature is used at all), so what a draw does not need costs no
// work per pixel. Each variant is compiled on its first use and kept.
class Shader {
  public:
    // lit: the fragment stage lights the surface, and is built in variants per lighting (see
    // SceneRenderer); other shaders use their one plain variant.
    Shader(std::string name, std::string vertexSource, std::string fragmentSource, bool lit = false);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return m_name; }
    bool IsLit() const { return m_lit; }
    // Compiles when needed and makes the program current. False without graphics or on failure.
    bool Use();
    // The same for the variant with these defines ("NAME VALUE" or "NAME", one per line).
    bool UseVariant(const std::string& defines);
    // Of the variant last used.
    bool Failed() const;
    const std::string& ErrorLog() const;
    // How many variants have been built in this context.
    int VariantCount() const { return static_cast<int>(m_variants.size()); }

    // Names of the current variant's texture samplers, in declaration order (known once built).
    const std::vector<std::string>& Samplers() const;

    // Uniforms of the current program; an unknown name is ignored.
    int Location(const std::string& uniform);
    void SetInt(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetVec2(const std::string& name, const Vec2& value);
    void SetVec3(const std::string& name, const Vec3& value);
    void SetVec4(const std::string& name, const Vec4& value);
    void SetMat4(const std::string& name, const Mat4& value);
    void SetVec3Array(const std::string& name, const Vec3* values, int count);
    void SetVec4Array(const std::string& name, const Vec4* values, int count);

    // Shaders by name: the built-in ones ("Potwise/Lit", "Potwise/Unlit", "Potwise/Particle",
    // "Potwise/UI") and any registered here.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(std::shared_ptr<Shader> shader);

  private:
    struct Variant {
        unsigned program = 0;
        bool failed = false;
        std::string error;
        std::unordered_map<std::string, int> locations;
        std::vector<std::string> samplers;
    };
    void Build(const std::string& defines, Variant& variant);
    std::string m_name;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    bool m_lit = false;
    int m_generation = 0;
    std::unordered_map<std::string, Variant> m_variants;
    Variant* m_current = nullptr;
};

}  // namespace engine
