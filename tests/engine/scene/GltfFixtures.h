/*
 * Builds a tiny glTF scene as JSON in memory, with its binary buffer embedded as a base64 data:
 * address, so that a test can load it or damage it without needing other files. OneTriangle packs
 * the arrays with Append, encodes them with Base64, then describes the bytes through buffer views
 * and accessors. The view offsets are written by hand and have to follow the order of the Append
 * calls.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gltftest {

// Packs three bytes into 24 bits and cuts them into four groups of six. A short last group is
// filled with '=': the fixture's 68 bytes are 22 full groups and two bytes over, giving 92
// characters that end in one '='.
inline std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= bytes[i + 2];
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

// Copies the values as they lie in memory, so T must be trivially copyable and the host
// little-endian, as glTF buffers are.
template <class T>
void Append(std::vector<uint8_t>& bytes, const std::vector<T>& values) {
    size_t at = bytes.size();
    bytes.resize(at + values.size() * sizeof(T));
    std::memcpy(bytes.data() + at, values.data(), values.size() * sizeof(T));
}

// A template of two nodes: "Root" (with the given extras) holding "Tri", one triangle with
// positions (0,0,0) (1,0,0) (0,1,0), texture coordinates (0,0) (1,0) (0,1) and indices 0 1 2.
inline nlohmann::json OneTriangle(const nlohmann::json& rootExtras = nlohmann::json::object(),
                                  const nlohmann::json& triExtras = nlohmann::json::object()) {
    std::vector<uint8_t> bytes;
    Append(bytes, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});  // 36 bytes
    Append(bytes, std::vector<float>{0, 0, 1, 0, 0, 1});           // 24 bytes
    // The fourth value is padding that brings the buffer to 68 bytes; the index view below covers
    // just the first 6 of these 8.
    Append(bytes, std::vector<uint16_t>{0, 1, 2, 0});              // 8 bytes (padded)
    nlohmann::json g;
    g["asset"] = {{"version", "2.0"}};
    g["scene"] = 0;
    g["scenes"] = {{{"nodes", {0}}}};
    g["nodes"] = {{{"name", "Root"}, {"children", {1}}, {"extras", rootExtras}},
                  {{"name", "Tri"},
                   {"mesh", 0},
                   {"translation", {1, 2, 3}},
                   {"rotation", {0, 0.7071068, 0, 0.7071068}},
                   {"extras", triExtras}}};
    nlohmann::json primitive = {{"attributes", {{"POSITION", 0}, {"TEXCOORD_0", 1}}}, {"indices", 2}};
    // array() makes the one-element list explicit, since bare braces round a single json value can
    // be taken as a copy of that value.
    nlohmann::json mesh = {{"name", "tri"}, {"primitives", nlohmann::json::array({primitive})}};
    g["meshes"] = nlohmann::json::array({mesh});
    g["materials"] = nlohmann::json::array();
    g["buffers"] = {
        {{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bytes)}}};
    // Each offset is the sum of the lengths before it: 0, 36, then 36 + 24 = 60.
    g["bufferViews"] = {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
                        {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 24}},
                        {{"buffer", 0}, {"byteOffset", 60}, {"byteLength", 6}}};
    // The counts use up their views exactly: 3 * 3 * 4 = 36, 3 * 2 * 4 = 24 and 3 * 2 = 6 bytes.
    // Raising one therefore reaches past its view.
    g["accessors"] = {{{"bufferView", 0},
                       {"componentType", 5126},
                       {"count", 3},
                       {"type", "VEC3"},
                       {"min", {0, 0, 0}},
                       {"max", {1, 1, 0}}},
                      {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
                      {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}};
    return g;
}

}  // namespace gltftest
