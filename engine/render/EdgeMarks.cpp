#include "engine/render/EdgeMarks.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshEdges.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// One strip per edge (an instance): corners 0 and 1 at the edge's first end, 2 and 3 at its second,
// on either side of it, drawn as a triangle strip. The strip reaches half its width beyond both ends
// too, so the strips of a polyline overlap at its corners.
constexpr const char* kStripVertex = R"(
layout(location = 0) in vec3 a_from;
layout(location = 1) in vec3 a_to;
uniform mat4 u_viewProjection;
uniform vec4 u_projectionOrigin;  // where the projection puts the camera's own position
uniform vec2 u_halfPixels;
uniform float u_halfWidth;
uniform float u_towardEye;

void main() {
    vec4 a = u_viewProjection * vec4(a_from, 1.0), b = u_viewProjection * vec4(a_to, 1.0);
    // What lies behind the near plane is cut off the edge; an edge wholly behind it is not drawn.
    float da = a.z + a.w, db = b.z + b.w;
    if (da < 0.0 && db < 0.0) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    if (da < 0.0)
        a = mix(a, b, da / (da - db));
    else if (db < 0.0)
        b = mix(b, a, db / (db - da));
    vec2 pa = a.xy / a.w * u_halfPixels, pb = b.xy / b.w * u_halfPixels;
    vec2 along = pb - pa;
    float length = length(along);
    along = length > 1e-4 ? along / length : vec2(1.0, 0.0);
    vec2 across = vec2(-along.y, along.x);
    bool second = gl_VertexID >= 2;
    float side = (gl_VertexID & 1) == 0 ? -1.0 : 1.0;
    vec4 end = second ? b : a;
    // The depth of the point that fraction nearer the camera, on the same line of sight.
    vec4 nearer = mix(end, u_projectionOrigin, u_towardEye);
    vec2 offset = (along * (second ? 1.0 : -1.0) + across * side) * u_halfWidth;
    end.xy += offset / u_halfPixels * end.w;
    end.z = nearer.z / nearer.w * end.w;
    gl_Position = end;
}
)";

constexpr const char* kStripFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A renderer's edges as last seen: they stay as they are while neither it nor the eye moves.
struct Outline {
    std::shared_ptr<const MeshEdges> edges;
    Mat4 model{1.0f};
    Vec3 eye{0.0f};
    std::vector<Vec3> ends;  // in the world
    unsigned pass = 0;
};

struct MarksState {
    std::unique_ptr<Shader> shader;
    GLuint vbo = 0;
    int generation = 0;
    std::unordered_map<const MeshRenderer*, Outline> outlines;
    unsigned pass = 0;
    std::vector<Vec3> ends;  // the frame's, for the upload
};

MarksState& State() {
    return Runtime::Process<MarksState>(Runtime::ProcessSlot::EdgeMarks);
}

void Upload(const std::vector<Vec3>& ends) {
    MarksState& s = State();
    if (!s.vbo || s.generation != GraphicsDevice::Generation()) {
        glGenBuffers(1, &s.vbo);
        s.generation = GraphicsDevice::Generation();
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ends.size() * sizeof(Vec3)), ends.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = 2 * sizeof(Vec3);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(Vec3)));
    glVertexAttribDivisor(1, 1);
    glDisableVertexAttribArray(kAttribUv);
    glDisableVertexAttribArray(kAttribColor);
}

// The attributes back as every other draw expects them: one value per vertex.
void ReleaseAttributes() {
    glVertexAttribDivisor(0, 0);
    glVertexAttribDivisor(1, 0);
}

Shader* StripShader(const Camera& camera) {
    MarksState& s = State();
    if (!s.shader)
        s.shader = std::make_unique<Shader>("Potwise/EdgeStrips", kStripVertex, kStripFragment);
    if (!s.shader->Use())
        return nullptr;
    const Rect pixels = camera.PixelRect();
    s.shader->SetMat4("u_viewProjection", camera.ViewProjection());
    s.shader->SetVec4("u_projectionOrigin", camera.ProjectionMatrix()[3]);
    s.shader->SetVec2("u_halfPixels", Vec2(pixels.width * 0.5f, pixels.height * 0.5f));
    s.shader->SetFloat("u_halfWidth", EdgeMarks::kHalfWidth);
    s.shader->SetFloat("u_towardEye", EdgeMarks::kTowardEye);
    return s.shader.get();
}

// Stencil set where a strip passes the depth test; colour and depth left as they are.
void BeginMarking() {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, GraphicsDevice::kEdgeMark, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void EndMarking() {
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
}

// The renderer's edges seen from the eye, in the world, into the outline (kept when nothing moved).
void SeeFrom(const MeshRenderer& r, const Mesh& mesh, const Vec3& eye, Outline& outline) {
    const Mat4 model = r.GetTransform()->LocalToWorldMatrix();
    const std::shared_ptr<const MeshEdges>& edges = mesh.Edges();
    if (outline.edges == edges && outline.model == model && outline.eye == eye)
        return;
    outline.edges = edges;
    outline.model = model;
    outline.eye = eye;
    outline.ends.clear();
    edges->AppendVisible(glm::inverse(model) * Vec4(eye, 1.0f), outline.ends);
    for (Vec3& p : outline.ends)
        p = Vec3(model * Vec4(p, 1.0f));
}

const Mesh* OutlinedMesh(const MeshRenderer& r) {
    const Material* material = r.DrawnMaterial();
    return material && material->SmoothEdges() ? r.GetMesh() : nullptr;
}

// The frame's edges for the camera, reusing what has not moved since the last pass; outlines of
// renderers this pass did not see are let go.
const std::vector<Vec3>& GatherEdges(const Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    MarksState& s = State();
    ++s.pass;
    s.ends.clear();
    const Vec3 eye = camera.GetTransform()->Position();
    for (const MeshRenderer* r : renderers) {
        if (const Mesh* mesh = OutlinedMesh(*r)) {
            Outline& outline = s.outlines[r];
            SeeFrom(*r, *mesh, eye, outline);
            outline.pass = s.pass;
            s.ends.insert(s.ends.end(), outline.ends.begin(), outline.ends.end());
        }
    }
    std::erase_if(s.outlines, [&](const auto& entry) { return entry.second.pass != s.pass; });
    return s.ends;
}

}  // namespace

void EdgeMarks::Draw(const Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    const std::vector<Vec3>& ends = GatherEdges(camera, renderers);
    if (ends.empty() || !StripShader(camera))
        return;
    BeginMarking();
    Upload(ends);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(ends.size() / 2));
    ReleaseAttributes();
    EndMarking();
}

}  // namespace engine
