#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tagfile/TagNode.h"

namespace KR {

// One tag line: a name and its argument texts, with typed readers and writers of the arguments.
// Colours are (r, g, b, a); rotations are GLM quaternions.
class TagLine : public TagNode {
  public:
    explicit TagLine(std::string name = {}) : TagNode(TagNodeType::TYPE_TAGLINE, std::move(name)) {}
    TagLine(const TagLine&) = default;
    TagLine& operator=(const TagLine&) = default;

    const std::vector<std::string>& Tags() const { return m_tags; }
    int ArgCount() const { return static_cast<int>(m_tags.size()); }

    // Name from the first token of the line, arguments from the rest. False (and no name) when the
    // line holds no token.
    bool ParseFromLine(std::string_view line);
    void Clear() { m_tags.clear(); }
    // The raw argument text; an index out of range gives the empty text.
    const std::string& GetOrgArg(int argc) const;

    // Readers: argc counts the arguments after the name from 0. Each sets value to its default first
    // and returns false when the index is out of range or the text does not read.
    bool GetArgString(int argc, std::string& value) const;
    bool GetArgInt(int argc, int32_t& value) const;
    bool GetArgDword(int argc, uint32_t& value) const;
    bool GetArgInt64(int argc, int64_t& value) const;
    bool GetArgFloat(int argc, float& value) const;
    bool GetArgBool(int argc, bool& value) const;
    bool GetArgVector2(int argc, glm::vec2& value) const;
    bool GetArgVector3(int argc, glm::vec3& value) const;
    // Lists of 0 to 255 values (any component above 1) are scaled into 0 to 1 unless bForceFloat.
    bool GetArgColor(int argc, glm::vec4& value, bool bForceFloat = false) const;
    bool GetArgRawFloatColor(int argc, glm::vec4& value) const;
    // Written x y z w.
    bool GetArgQuaternion(int argc, glm::quat& value, bool bNormalized = false) const;
    // These two forms have no reader in the format: they always fail and leave value untouched.
    bool GetArgInt2(int argc, std::array<int32_t, 2>& value) const;
    bool GetArgWord(int argc, uint16_t& value) const;

    // Writers: each appends one argument text.
    void AddTag(std::string tag, bool bAddQuotes = false);
    void AddTagInt(int32_t value);
    void AddTagDword(uint32_t value);
    void AddTagFloat(float value);
    void AddTagBool(bool value);
    void AddTagVector2(const glm::vec2& value);
    void AddTagVector3(const glm::vec3& value);
    void AddTagInt2(const std::array<int32_t, 2>& vec);
    void AddTagInt3(const std::array<int32_t, 3>& vec);
    void AddTagColor(const glm::vec4& value);
    void AddTagQuaternion(const glm::quat& value);

    // The name followed by each argument after one blank.
    std::string ToString() const;

  private:
    friend class TagDirParser;

    // The argument text when argc is in range and the text is not empty.
    const std::string* NonEmptyArg(int argc) const;
    bool ReadList(int argc, float* out, int count) const;

    std::vector<std::string> m_tags;
};

}  // namespace KR
