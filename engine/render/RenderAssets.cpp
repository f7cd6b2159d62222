/*
 * Turns asset paths into textures and materials by registering loader functions with Resources and
 * parsing the JSON that describes a material. LoadTexture and LoadMaterial make sure the loaders
 * are registered, then hand the path to Resources, which calls back into the functions here.
 * Parsing a material loads its textures by the same route, so one material request can lead to
 * several texture requests. Small mistakes in a material fall back to defaults, while bad syntax
 * or a wrongly typed setting refuses the whole material with a null result.
 */
#include "engine/render/RenderAssets.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The texture is named by its path without the extension. Null comes back both when no file is
// found and when OpenPNG yields nothing.
std::shared_ptr<Texture2D> FindTexture(const std::string& path) {
    auto file = AssetPaths::Find(path + ".png");
    if (!file)
        return nullptr;
    auto texture = Texture2D::OpenPNG(*file);
    if (texture)
        texture->SetName(path);
    return texture;
}

Vec4 ReadVec4(const Json& j, const Vec4& fallback) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        return fallback;
    // Starting from the fallback lets three numbers stand for four: the colour [0.2, 0.4, 0.6]
    // with a fallback of ones becomes (0.2, 0.4, 0.6, 1). One entry that is not a number discards
    // the whole array.
    Vec4 v(fallback);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            return fallback;
        v[static_cast<int>(i)] = j[i].get<float>();
    }
    return v;
}

Vec2 ReadVec2(const Json& j, const Vec2& fallback) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

// A named object inside the document, or an empty one.
const Json& Section(const Json& j, const char* key) {
    // Static, because the function returns a reference that must outlive the call. Callers can
    // then loop over an absent section as over an empty one.
    static const Json empty = Json::object();
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

BlendMode ReadBlend(const std::string& text, const std::string& name) {
    if (text == "transparent")
        return BlendMode::Transparent;
    if (text == "additive")
        return BlendMode::Additive;
    if (text != "opaque")
        Log::System(LogLevel::Warning,
                    fmt::format("Material {}: unknown blend '{}', drawn opaque", name, text));
    return BlendMode::Opaque;
}

void ReadTextures(const Json& textures, Material& m, const std::string& name) {
    for (const auto& [property, value] : textures.items()) {
        // A value is a path string or an object with "path", "offset" and "scale". Any other type
        // makes value() throw, and ParseMaterial then refuses the whole material.
        const std::string path =
            value.is_string() ? value.get<std::string>() : value.value("path", std::string());
        if (!path.empty()) {
            auto texture = RenderAssets::LoadTexture(path);
            if (!texture)
                Log::System(LogLevel::Warning, fmt::format("Material {}: texture {} is missing", name, path));
            // This also runs when loading failed, so the property is then set with a null texture.
            m.SetTexture(property, texture);
        }
        if (value.is_object()) {
            if (value.contains("offset"))
                m.SetTextureOffset(property, ReadVec2(value["offset"], Vec2(0.0f)));
            if (value.contains("scale"))
                m.SetTextureScale(property, ReadVec2(value["scale"], Vec2(1.0f)));
        }
    }
}

}  // namespace

std::shared_ptr<Material> RenderAssets::ParseMaterial(const std::string& text, const std::string& name) {
    // With exceptions switched off, bad syntax gives a discarded value, which the next test
    // catches.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::System(LogLevel::Error, fmt::format("Material {} refused: not a JSON object", name));
        return nullptr;
    }
    // value() returns its default only when the key is absent. A key of the wrong type, such as
    // "renderQueue": "high", throws and ends in the handler below.
    try {
        const std::string shaderName = j.value("shader", std::string("Potwise/Lit"));
        std::shared_ptr<Shader> shader = Shader::Find(shaderName);
        if (!shader)
            Log::System(LogLevel::Warning,
                        fmt::format("Material {}: unknown shader {}, lit instead", name, shaderName));
        // An unknown shader name does not stop the load; the material is built with a null shader.
        auto m = std::make_shared<Material>(shader);
        m->SetName(name);
        m->SetBlend(ReadBlend(j.value("blend", std::string("opaque")), name));
        m->SetDoubleSided(j.value("doubleSided", false));
        m->SetRenderQueue(j.value("renderQueue", 0));
        m->SetSmoothEdges(j.value("smoothEdges", true));
        m->SetBackdrop(j.value("backdrop", false));
        m->SetSoftGlow(j.value("softGlow", false));
        const Json& colors = Section(j, "colors");
        for (auto it = colors.begin(); it != colors.end(); ++it)
            m->SetColor(it.key(), ReadVec4(it.value(), Vec4(1.0f)));
        const Json& vectors = Section(j, "vectors");
        // Vectors fall back to zeros where colours fall back to ones, so a vector of three numbers
        // gets 0 as its fourth.
        for (auto it = vectors.begin(); it != vectors.end(); ++it)
            m->SetVector(it.key(), ReadVec4(it.value(), Vec4(0.0f)));
        const Json& floats = Section(j, "floats");
        for (auto it = floats.begin(); it != floats.end(); ++it) {
            // Entries that are not numbers are skipped without a message, and the rest of the
            // material still loads.
            if (it.value().is_number())
                m->SetFloat(it.key(), it.value().get<float>());
        }
        ReadTextures(Section(j, "textures"), *m, name);
        return m;
    } catch (const Json::exception& e) {
        Log::System(LogLevel::Error, fmt::format("Material {} refused: {}", name, e.what()));
        return nullptr;
    }
}

void RenderAssets::RegisterLoaders() {
    static bool registered = false;
    if (registered)
        return;
    // Registration happens once per process, so the load functions can call this each time and
    // callers need no set-up step.
    registered = true;
    Resources::RegisterLoader<Texture2D>(&FindTexture);
    // A request for the base type is passed on to the Texture2D loader, so both types find the
    // same files.
    Resources::RegisterLoader<Texture>(
        [](const std::string& path) -> std::shared_ptr<Texture> { return Resources::Load<Texture2D>(path); });
    Resources::RegisterLoader<Material>([](const std::string& path) -> std::shared_ptr<Material> {
        auto file = AssetPaths::Find(path + ".material.json");
        if (!file)
            return nullptr;
        std::ifstream in(*file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty file gives empty text, which ParseMaterial refuses as not being JSON.
        return ParseMaterial(text, path);
    });
}

std::shared_ptr<Texture2D> RenderAssets::LoadTexture(const std::string& path) {
    RegisterLoaders();
    return Resources::Load<Texture2D>(path);
}

std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& path) {
    RegisterLoaders();
    return Resources::Load<Material>(path);
}

}  // namespace engine
