/*
 * Turns authored JSON values into engine field values and back, refusing any value of the wrong
 * shape. Each Read finishes its checks before it assigns `out`, so a refusal leaves the caller's
 * field as it was. The reason put in `why` is a phrase without a subject, because callers put the
 * field name or item number in front of it. Vectors and colours share detail::ReadNumbers, while
 * object references ask the FieldReader to turn a name into an object.
 */
#include "engine/object/FieldList.h"

#include <cmath>
#include <limits>

namespace engine {

// The type test comes first because get<double> throws on a value that is not a number. Integers
// pass too.
bool detail::FiniteNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

bool detail::ReadNumbers(const nlohmann::json& v, float* out, size_t count) {
    if (!v.is_array() || v.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!FiniteNumber(v[i]))
            return false;
    }
    // Copying waits until every element has passed, so [1, 2, "x"] writes nothing at all.
    for (size_t i = 0; i < count; ++i)
        out[i] = v[i].get<float>();
    return true;
}

bool FieldCodec<int>::Read(const nlohmann::json& v, int& out, FieldReader&, std::string& why) {
    // True for signed and unsigned integers alike, but a number written as 3.0 is stored as
    // floating point and refused.
    if (!v.is_number_integer()) {
        why = "is not an integer";
        return false;
    }
    // A large unsigned value would wrap when read as signed.
    const bool fits =
        v.is_number_unsigned()
            ? v.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
            : v.get<long long>() >= std::numeric_limits<int>::min() &&
                  v.get<long long>() <= std::numeric_limits<int>::max();
    if (!fits) {
        why = "is out of range";
        return false;
    }
    out = v.get<int>();
    return true;
}

bool FieldCodec<uint32_t>::Read(const nlohmann::json& v, uint32_t& out, FieldReader&, std::string& why) {
    if (!v.is_number_integer()) {
        why = "is not an integer";
        return false;
    }
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // form needs its own bound: 4294967296 fails the first test, -1 the second.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > std::numeric_limits<uint32_t>::max()
                               : v.get<long long>() < 0) {
        why = "is out of range";
        return false;
    }
    out = static_cast<uint32_t>(v.get<unsigned long long>());
    return true;
}

bool FieldCodec<float>::Read(const nlohmann::json& v, float& out, FieldReader&, std::string& why) {
    // The range is compared as double, before narrowing: 1e39 is a finite double but lies above
    // the largest float, about 3.4e38.
    if (!detail::FiniteNumber(v) || std::fabs(v.get<double>()) > std::numeric_limits<float>::max()) {
        why = "is not a finite number";
        return false;
    }
    out = v.get<float>();
    return true;
}

bool FieldCodec<bool>::Read(const nlohmann::json& v, bool& out, FieldReader&, std::string& why) {
    if (!v.is_boolean()) {
        why = "is not true or false";
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool FieldCodec<std::string>::Read(const nlohmann::json& v, std::string& out, FieldReader&,
                                   std::string& why) {
    if (!v.is_string()) {
        why = "is not a text";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

nlohmann::ordered_json FieldCodec<std::string>::Write(const std::string& v) {
    // Texts should be UTF-8; anything else is written with replacement characters, never thrown on.
    std::string safe =
        nlohmann::ordered_json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The dump is a quoted, escaped JSON text, so it is parsed back into a string value; returned
    // as it is, it would be quoted twice in the output.
    return nlohmann::ordered_json::parse(safe);
}

bool FieldCodec<Vec2>::Read(const nlohmann::json& v, Vec2& out, FieldReader&, std::string& why) {
    float n[2];
    if (!detail::ReadNumbers(v, n, 2)) {
        why = "is not an array of 2 numbers";
        return false;
    }
    out = Vec2(n[0], n[1]);
    return true;
}

bool FieldCodec<Vec3>::Read(const nlohmann::json& v, Vec3& out, FieldReader&, std::string& why) {
    float n[3];
    if (!detail::ReadNumbers(v, n, 3)) {
        why = "is not an array of 3 numbers";
        return false;
    }
    out = Vec3(n[0], n[1], n[2]);
    return true;
}

bool FieldCodec<Vec4>::Read(const nlohmann::json& v, Vec4& out, FieldReader&, std::string& why) {
    float n[4] = {0, 0, 0, 1};
    // A failed try for 4 numbers writes nothing, so the try for 3 starts clean: [1, 0, 0] becomes
    // (1, 0, 0, 1).
    if (!detail::ReadNumbers(v, n, 4) && !detail::ReadNumbers(v, n, 3)) {
        why = "is not a colour of 3 or 4 numbers";
        return false;
    }
    out = Vec4(n[0], n[1], n[2], v.size() == 4 ? n[3] : 1.0f);
    return true;
}

bool FieldCodec<Ref<GameObject>>::Read(const nlohmann::json& v, Ref<GameObject>& out, FieldReader& r,
                                       std::string& why) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) {
        why = "is not a node name";
        return false;
    }
    GameObject* found = r.Lookup(v.get<std::string>());
    if (!found) {
        why = "names no node of this template: '" + v.get<std::string>() + "'";
        return false;
    }
    out = found;
    return true;
}

nlohmann::ordered_json FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v) {
    // An empty reference becomes JSON null, which Read accepts as no object.
    if (!v)
        return nullptr;
    return FieldCodec<std::string>::Write(v->Name());
}

}  // namespace engine
