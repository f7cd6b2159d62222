/*
 * Compiles, links and caches GL programs, one for each distinct string of defines a shader is used
 * with, and sets their uniforms. Use or UseVariant has to succeed first: it builds the variant if
 * needed, makes its program current and points m_current at it, which the setters and the error
 * queries then read. When the device's generation changes, the cached variants are dropped and
 * built again on demand. Shaders are shared by name through a registry that is filled with the
 * built-in ones on first lookup.
 */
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

// Returns 0 on failure, with the compiler's log in error and the shader object already deleted.
GLuint Compile(GLenum stage, const std::string& defines, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    // GLSL wants the version directive ahead of everything else, so the defines go between it and
    // the source.
    const std::string full =
        std::string(GraphicsDevice::IsES() ? kEsVersion : kDesktopVersion) + defines + source;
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

// "A 1\nB" becomes "#define A 1\n#define B\n".
std::string DefineLines(const std::string& defines) {
    std::string lines;
    size_t start = 0;
    while (start < defines.size()) {
        size_t end = defines.find('\n', start);
        if (end == std::string::npos)
            end = defines.size();
        // Blank lines give no define, so "A 1\n\nB" yields the same two lines as "A 1\nB".
        if (end > start)
            lines += "#define " + defines.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return lines;
}

// Lists active uniforms only: a sampler the linked program doesn't use may be missing. Sampler
// types other than 2D are left out.
std::vector<std::string> SamplersOf(GLuint program) {
    std::vector<std::string> samplers;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        if (type == GL_SAMPLER_2D)
            samplers.emplace_back(name);
    }
    return samplers;
}

// ErrorLog returns a reference, so the empty text needs to outlive the call.
const std::string& NoText() {
    static const std::string empty;
    return empty;
}

std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>> shaders;
    return shaders;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, bool lit)
    : m_name(std::move(name)),
      m_vertexSource(std::move(vertexSource)),
      m_fragmentSource(std::move(fragmentSource)),
      m_lit(lit) {}

Shader::~Shader() {
    // Programs of an older generation went with their context, and their numbers may since name
    // other objects.
    if (m_generation != GraphicsDevice::Generation() || !GraphicsDevice::IsReady())
        return;
    for (auto& [defines, variant] : m_variants) {
        if (variant.program)
            glDeleteProgram(variant.program);
    }
}

void Shader::Build(const std::string& defines, Variant& variant) {
    const std::string lines = DefineLines(defines);
    GLuint vs = Compile(GL_VERTEX_SHADER, lines, m_vertexSource, variant.error);
    // The fragment stage is skipped after a vertex failure, so the error kept is the vertex one.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, lines, m_fragmentSource, variant.error) : 0;
    if (vs && fs) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Attribute locations take effect at link time, so they are bound before it. Fixed slots
        // let the same vertex layout serve every program built here.
        glBindAttribLocation(program, kAttribPosition, "a_position");
        glBindAttribLocation(program, kAttribNormal, "a_normal");
        glBindAttribLocation(program, kAttribUv, "a_uv");
        glBindAttribLocation(program, kAttribColor, "a_color");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            variant.program = program;
            variant.samplers = SamplersOf(program);
        } else {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            variant.error = log;
            glDeleteProgram(program);
        }
    }
    // The stage objects aren't needed after linking; GL keeps one that is still attached until its
    // program is deleted.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    if (!variant.program) {
        variant.failed = true;
        std::string which = defines.empty() ? m_name : m_name + " (" + defines + ")";
        // Keeps the log entry's heading on one line: "DIRECTIONAL_LIGHTS 1\nLOCAL_LIGHTS 2" is
        // shown with a space for the line break.
        for (char& c : which) {
            if (c == '\n')
                c = ' ';
        }
        Log::System(LogLevel::Error, fmt::format("Shader {} failed to build: {}", which, variant.error));
    }
}

bool Shader::Use() {
    return UseVariant("");
}

bool Shader::UseVariant(const std::string& defines) {
    if (!GraphicsDevice::IsReady())
        return false;
    if (m_generation != GraphicsDevice::Generation()) {
        // A new context: the programs of the old one went with it.
        m_variants.clear();
        m_current = nullptr;
        m_generation = GraphicsDevice::Generation();
    }
    // Builds only when the string is new. A failed variant stays in the map too, so it is neither
    // rebuilt nor logged again on each use within a generation.
    auto [it, made] = m_variants.try_emplace(defines);
    if (made)
        Build(defines, it->second);
    // Set before the program is checked, so that Failed and ErrorLog can report on a variant that
    // didn't build. Adding further variants doesn't move this entry.
    m_current = &it->second;
    if (!m_current->program)
        return false;
    glUseProgram(m_current->program);
    return true;
}

bool Shader::Failed() const {
    return m_current && m_current->failed;
}

const std::string& Shader::ErrorLog() const {
    return m_current ? m_current->error : NoText();
}

const std::vector<std::string>& Shader::Samplers() const {
    static const std::vector<std::string> none;
    return m_current ? m_current->samplers : none;
}

// Looks a name up once per variant, since locations differ between programs. A -1 for an absent
// uniform is cached as well, and the setters skip it, so callers may set uniforms that a variant
// lacks.
int Shader::Location(const std::string& uniform) {
    if (!m_current || !m_current->program)
        return -1;
    auto it = m_current->locations.find(uniform);
    if (it != m_current->locations.end())
        return it->second;
    int location = glGetUniformLocation(m_current->program, uniform.c_str());
    m_current->locations.emplace(uniform, location);
    return location;
}

// Like the other setters, writes to whichever program GL has current, so this shader must be the
// last one used.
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
// A count of 0, as for a scene without lights of one kind, sets nothing and leaves values unread.
void Shader::SetVec3Array(const std::string& name, const Vec3* values, int count) {
    if (int l = Location(name); l >= 0 && count > 0)
        glUniform3fv(l, count, glm::value_ptr(values[0]));
}
void Shader::SetVec4Array(const std::string& name, const Vec4* values, int count) {
    if (int l = Location(name); l >= 0 && count > 0)
        glUniform4fv(l, count, glm::value_ptr(values[0]));
}
void Shader::SetMat4(const std::string& name, const Mat4& value) {
    // glm stores matrices column by column as GL expects, so no transpose is asked for.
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
    // An unknown name gives null, which callers have to check.
    return it == shaders.end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    Find("");  // built-ins first, so a registration can replace one
    // Replaces the entry of the same name; those already holding the former shader keep it alive
    // and go on using it.
    if (shader)
        Registry()[shader->Name()] = std::move(shader);
}

}  // namespace engine
