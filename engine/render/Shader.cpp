#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include <map>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/BuiltInShaders.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {

constexpr const char* kDesktopVersion = "#version 330 core\n";
constexpr const char* kEsVersion = "#version 300 es\n";

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const std::string full = std::string(GraphicsDevice::IsES() ? kEsVersion : kDesktopVersion) + source;
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
}

std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>> shaders;
    return shaders;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : m_name(std::move(name)),
      m_vertexSource(std::move(vertexSource)),
      m_fragmentSource(std::move(fragmentSource)) {}

Shader::~Shader() {
    if (m_program && m_generation == GraphicsDevice::Generation() && GraphicsDevice::IsReady()) {
        glDeleteProgram(m_program);
    }
}

bool Shader::Build() {
    m_locations.clear();
    m_program = 0;
    m_generation = GraphicsDevice::Generation();
    GLuint vs = Compile(GL_VERTEX_SHADER, m_vertexSource, m_error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, m_fragmentSource, m_error) : 0;
    if (vs && fs) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, kAttribPosition, "a_position");
        glBindAttribLocation(program, kAttribNormal, "a_normal");
        glBindAttribLocation(program, kAttribUv, "a_uv");
        glBindAttribLocation(program, kAttribColor, "a_color");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            m_program = program;
            CollectSamplers();
        } else {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            m_error = log;
            glDeleteProgram(program);
        }
    }
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    if (!m_program) {
        m_failed = true;
        Log::System(LogLevel::Error, fmt::format("Shader {} failed to build: {}", m_name, m_error));
    }
    return m_program != 0;
}

void Shader::CollectSamplers() {
    m_samplers.clear();
    GLint count = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        if (type == GL_SAMPLER_2D)
            m_samplers.emplace_back(name);
    }
}

bool Shader::Use() {
    if (!GraphicsDevice::IsReady())
        return false;
    if (m_generation != GraphicsDevice::Generation()) {
        m_failed = false;
        Build();
    }
    if (!m_program)
        return false;
    glUseProgram(m_program);
    return true;
}

int Shader::Location(const std::string& uniform) {
    if (!m_program)
        return -1;
    auto it = m_locations.find(uniform);
    if (it != m_locations.end())
        return it->second;
    int location = glGetUniformLocation(m_program, uniform.c_str());
    m_locations.emplace(uniform, location);
    return location;
}

void Shader::SetInt(const std::string& name, int value) {
    if (int l = Location(name); l >= 0)
        glUniform1i(l, value);
}
void Shader::SetFloat(const std::string& name, float value) {
    if (int l = Location(name); l >= 0)
        glUniform1f(l, value);
}
void Shader::SetVec2(const std::string& name, const Vec2& value) {
    if (int l = Location(name); l >= 0)
        glUniform2fv(l, 1, glm::value_ptr(value));
}
void Shader::SetVec3(const std::string& name, const Vec3& value) {
    if (int l = Location(name); l >= 0)
        glUniform3fv(l, 1, glm::value_ptr(value));
}
void Shader::SetVec4(const std::string& name, const Vec4& value) {
    if (int l = Location(name); l >= 0)
        glUniform4fv(l, 1, glm::value_ptr(value));
}
void Shader::SetMat4(const std::string& name, const Mat4& value) {
    if (int l = Location(name); l >= 0)
        glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(value));
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& shaders = Registry();
    if (shaders.empty()) {
        for (auto& shader : MakeBuiltInShaders())
            shaders.emplace(shader->Name(), shader);
    }
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    Find("");  // built-ins first, so a registration can replace one
    if (shader)
        Registry()[shader->Name()] = std::move(shader);
}

}  // namespace engine
