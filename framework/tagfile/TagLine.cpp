/*
 * Turns one line of text into a name and argument texts and back, and appends typed values as
 * argument text. Arguments stay strings between parsing and reading: the writers format a value at
 * once, vectors and colours as bracketed lists such as "[1 2 3]", and ToString joins the strings
 * as they stand. Floats go through FormatTagFloat, so their text does not depend on the locale.
 */
#include "framework/tagfile/TagLine.h"

#include <fmt/format.h>

#include "framework/tagfile/TagNumbers.h"
#include "framework/tagfile/TagTokenizer.h"

namespace KR {

bool TagLine::ParseFromLine(std::string_view line) {
    // Both parts are cleared before tokenizing, so a blank or comment line leaves no old name or
    // arguments behind.
    m_tags.clear();
    m_name.clear();
    std::vector<std::string> tokens;
    if (!TokenizeLine(line, tokens) || tokens.empty())
        return false;
    m_name = std::move(tokens.front());
    m_tags.assign(std::make_move_iterator(tokens.begin() + 1), std::make_move_iterator(tokens.end()));
    return true;
}

const std::string& TagLine::GetOrgArg(int argc) const {
    // Static, so that the reference handed out for a bad index outlives the call.
    static const std::string empty;
    if (argc < 0 || argc >= ArgCount())
        return empty;
    return m_tags[static_cast<size_t>(argc)];
}

void TagLine::AddTag(std::string tag, bool bAddQuotes) {
    // The quotes become part of the stored text; GetArgString takes them off again, GetOrgArg does
    // not.
    if (bAddQuotes)
        tag = "\"" + tag + "\"";
    m_tags.push_back(std::move(tag));
}

void TagLine::AddTagInt(int32_t value) {
    m_tags.push_back(fmt::format("{}", value));
}

void TagLine::AddTagDword(uint32_t value) {
    m_tags.push_back(fmt::format("{}", value));
}

void TagLine::AddTagFloat(float value) {
    m_tags.push_back(FormatTagFloat(value));
}

void TagLine::AddTagBool(bool value) {
    m_tags.push_back(value ? "1" : "0");
}

void TagLine::AddTagVector2(const glm::vec2& value) {
    m_tags.push_back(fmt::format("[{} {}]", FormatTagFloat(value.x), FormatTagFloat(value.y)));
}

void TagLine::AddTagVector3(const glm::vec3& value) {
    m_tags.push_back(
        fmt::format("[{} {} {}]", FormatTagFloat(value.x), FormatTagFloat(value.y), FormatTagFloat(value.z)));
}

void TagLine::AddTagInt2(const std::array<int32_t, 2>& vec) {
    m_tags.push_back(fmt::format("[{} {}]", vec[0], vec[1]));
}

void TagLine::AddTagInt3(const std::array<int32_t, 3>& vec) {
    m_tags.push_back(fmt::format("[{} {} {}]", vec[0], vec[1], vec[2]));
}

void TagLine::AddTagColor(const glm::vec4& value) {
    m_tags.push_back(fmt::format("[{} {} {} {}]", FormatTagFloat(value.r), FormatTagFloat(value.g),
                                 FormatTagFloat(value.b), FormatTagFloat(value.a)));
}

void TagLine::AddTagQuaternion(const glm::quat& value) {
    // The w part goes last, where GetArgQuaternion expects it.
    m_tags.push_back(fmt::format("[{} {} {} {}]", FormatTagFloat(value.x), FormatTagFloat(value.y),
                                 FormatTagFloat(value.z), FormatTagFloat(value.w)));
}

std::string TagLine::ToString() const {
    std::string out = m_name;
    for (const auto& tag : m_tags) {
        out.push_back(' ');
        out.append(tag);
    }
    return out;
}

}  // namespace KR
