/*
 * Turns the stored argument texts of a line into numbers, booleans, vectors, colours and
 * rotations. The numeric readers fetch a text through NonEmptyArg and hand it to the number
 * parsers. List readers fill a local array with defaults, let ReadList overwrite it through
 * ParseNumberList, and copy the array to the caller whatever the result. A false result can
 * therefore come with the defaults or, when a list holds more numbers than asked for, with its
 * leading numbers.
 */
#include <cmath>
#include <string_view>

#include "framework/tagfile/TagChars.h"
#include "framework/tagfile/TagLine.h"
#include "framework/tagfile/TagNumbers.h"

namespace KR {
namespace {

constexpr float BYTE_TO_UNIT = 0.003921569f;  // 1 / 255

bool IsListOpener(char c) {
    return c == '(' || c == '[';
}
bool IsListCloser(char c) {
    return c == ')' || c == ']';
}

void SkipSeparators(std::string_view text, size_t& p) {
    while (p < text.size() && (IsTagWhiteSpace(text[p]) || text[p] == ','))
        ++p;
}

// Reads count numbers of a bracketed list into out. False, with out untouched, when a number is
// missing; otherwise out is filled and the result says whether the list closes right after them.
bool ParseNumberList(std::string_view text, float* out, int count) {
    // An unclosed list such as "[1 2" stops here. Opener and closer need not be of the same kind,
    // so "[1 2)" passes.
    if (text.empty() || !IsListOpener(text.front()) || !IsListCloser(text.back()))
        return false;
    // Numbers gather here first, so that a list that runs short leaves the caller's defaults
    // whole. The four slots are the limit for count.
    float values[4] = {0, 0, 0, 0};
    size_t p = 1;
    for (int i = 0; i < count; ++i) {
        SkipSeparators(text, p);
        size_t end = p;
        while (end < text.size() && IsTagNumberChar(text[end]))
            ++end;
        if (end == p)
            return false;
        // A run that is not a number (such as "1-2" or "1.5f") counts as zero.
        values[i] = ParseTagFloat(text.substr(p, end - p)).value_or(0.0f);
        p = end;
    }
    SkipSeparators(text, p);
    for (int i = 0; i < count; ++i)
        out[i] = values[i];
    // For "[1 2 3]" with count 2, out holds 1 and 2 but p stands on the 3, so the result is false.
    return p < text.size() && IsListCloser(text[p]);
}

bool StartsWith(std::string_view text, char c) {
    return !text.empty() && text.front() == c;
}

}  // namespace

const std::string* TagLine::NonEmptyArg(int argc) const {
    if (argc < 0 || argc >= ArgCount())
        return nullptr;
    const std::string& arg = m_tags[static_cast<size_t>(argc)];
    return arg.empty() ? nullptr : &arg;
}

bool TagLine::GetArgString(int argc, std::string& value) const {
    value.clear();
    if (argc < 0 || argc >= ArgCount())
        return false;
    const std::string& arg = m_tags[static_cast<size_t>(argc)];
    // Serves texts stored with their quotes, as AddTag can do; the tokenizer drops the outer ones.
    // The size check keeps a lone quote from counting as both ends. An empty argument is a valid
    // string here, unlike in the numeric readers.
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') {
        value = arg.substr(1, arg.size() - 2);
    } else {
        value = arg;
    }
    return true;
}

bool TagLine::GetArgInt(int argc, int32_t& value) const {
    value = 0;
    const std::string* arg = NonEmptyArg(argc);
    if (arg == nullptr)
        return false;
    const auto parsed = ParseTagInt32(*arg);
    // Unreadable text gives 0 and false, which sets it apart from a written 0.
    value = parsed.value_or(0);
    return parsed.has_value();
}

bool TagLine::GetArgDword(int argc, uint32_t& value) const {
    value = 0;
    const std::string* arg = NonEmptyArg(argc);
    if (arg == nullptr)
        return false;
    const auto parsed = ParseTagUInt32(*arg);
    value = parsed.value_or(0);
    return parsed.has_value();
}

bool TagLine::GetArgInt64(int argc, int64_t& value) const {
    value = 0;
    const std::string* arg = NonEmptyArg(argc);
    if (arg == nullptr)
        return false;
    const auto parsed = ParseTagInt64(*arg);
    value = parsed.value_or(0);
    return parsed.has_value();
}

bool TagLine::GetArgFloat(int argc, float& value) const {
    value = 0.0f;
    const std::string* arg = NonEmptyArg(argc);
    if (arg == nullptr)
        return false;
    const auto parsed = ParseTagFloat(*arg);
    value = parsed.value_or(0.0f);
    return parsed.has_value();
}

bool TagLine::GetArgBool(int argc, bool& value) const {
    value = false;
    const std::string* arg = NonEmptyArg(argc);
    if (arg == nullptr)
        return false;
    // The one-letter tests look at the first character and mind its case: "10" and "Yellow" are
    // true, while a lone "y" matches nothing and fails.
    if (EqualsIgnoreCase(*arg, "TRUE") || EqualsIgnoreCase(*arg, "YES") || StartsWith(*arg, '1') ||
        StartsWith(*arg, 'Y')) {
        value = true;
        return true;
    }
    // The value is already false; the result tells a written false from unreadable text, so "0.5"
    // succeeds and "maybe" fails.
    return EqualsIgnoreCase(*arg, "FALSE") || EqualsIgnoreCase(*arg, "NO") || StartsWith(*arg, '0') ||
           StartsWith(*arg, 'N');
}

bool TagLine::ReadList(int argc, float* out, int count) const {
    const std::string* arg = NonEmptyArg(argc);
    return arg != nullptr && ParseNumberList(*arg, out, count);
}

bool TagLine::GetArgVector2(int argc, glm::vec2& value) const {
    float v[2] = {0, 0};
    const bool ok = ReadList(argc, v, 2);
    value = glm::vec2(v[0], v[1]);
    return ok;
}

bool TagLine::GetArgVector3(int argc, glm::vec3& value) const {
    float v[3] = {0, 0, 0};
    const bool ok = ReadList(argc, v, 3);
    value = glm::vec3(v[0], v[1], v[2]);
    return ok;
}

bool TagLine::GetArgColor(int argc, glm::vec4& value, bool bForceFloat) const {
    // Opaque white is the default. None of its components exceeds 1, so the scaling below leaves
    // it alone.
    float v[4] = {1, 1, 1, 1};
    const bool ok = ReadList(argc, v, 4);
    // One component above 1 marks the whole list as bytes: "[255 128 0 255]" becomes about (1,
    // 0.502, 0, 1), and a 1 in such a list becomes about 0.004.
    if (!bForceFloat && (v[0] > 1 || v[1] > 1 || v[2] > 1 || v[3] > 1)) {
        for (float& c : v)
            c *= BYTE_TO_UNIT;
    }
    value = glm::vec4(v[0], v[1], v[2], v[3]);
    return ok;
}

bool TagLine::GetArgRawFloatColor(int argc, glm::vec4& value) const {
    return GetArgColor(argc, value, false);
}

bool TagLine::GetArgQuaternion(int argc, glm::quat& value, bool bNormalized) const {
    // The identity rotation, in the text's order x y z w.
    float v[4] = {0, 0, 0, 1};
    const bool ok = ReadList(argc, v, 4);
    if (bNormalized) {
        // A zero rotation has no direction: it stays as read instead of turning into NaN.
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        if (length > 0.0f) {
            for (float& c : v)
                c /= length;
        }
    }
    // GLM's constructor takes w first, so the last number read moves to the front.
    value = glm::quat(v[3], v[0], v[1], v[2]);
    return ok;
}

bool TagLine::GetArgInt2(int /*argc*/, std::array<int32_t, 2>& /*value*/) const {
    return false;
}

bool TagLine::GetArgWord(int /*argc*/, uint16_t& /*value*/) const {
    return false;
}

}  // namespace KR
