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
class Shader {
  public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return m_name; }
    // Compiles when needed and makes the program current. False without graphics or on failure.
    bool Use();
    bool Failed() const { return m_failed; }
    const std::string& ErrorLog() const { return m_error; }

    // Names of the program's texture samplers, in declaration order (known once built).
    const std::vector<std::string>& Samplers() const { return m_samplers; }

    // Uniforms of the current program; an unknown name is ignored.
    int Location(const std::string& uniform);
    void SetInt(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetVec2(const std::string& name, const Vec2& value);
    void SetVec3(const std::string& name, const Vec3& value);
    void SetVec4(const std::string& name, const Vec4& value);
    void SetMat4(const std::string& name, const Mat4& value);

    // Shaders by name: the built-in ones ("Potwise/Lit", "Potwise/Unlit", "Potwise/Particle",
    // "Potwise/UI") and any registered here.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(std::shared_ptr<Shader> shader);

  private:
    bool Build();
    void CollectSamplers();
    std::string m_name;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    unsigned m_program = 0;
    int m_generation = 0;
    bool m_failed = false;
    std::string m_error;
    std::unordered_map<std::string, int> m_locations;
    std::vector<std::string> m_samplers;
};

}  // namespace engine
