#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MathTypes.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/object/Resources.h"

namespace engine {

template <class S>
class FieldList;

// How one kind of field value is read from authored JSON and written into the state dump. Reading
// returns false with the reason in `why`; it never touches `out` on failure.
template <class V, class Enable = void>
struct FieldCodec;

namespace detail {
bool FiniteNumber(const nlohmann::json& v);
bool ReadNumbers(const nlohmann::json& v, float* out, size_t count);
template <class S>
concept HasFieldList = requires(FieldList<S>& list) {
    S::Fields(list);
};
template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
}  // namespace detail

template <>
struct FieldCodec<int> {
    static bool Read(const nlohmann::json& v, int& out, FieldReader&, std::string& why);
    static nlohmann::ordered_json Write(int v) { return v; }
};
// Masks and seeds: 0 to 4294967295.
template <>
struct FieldCodec<uint32_t> {
    static bool Read(const nlohmann::json& v, uint32_t& out, FieldReader&, std::string& why);
    static nlohmann::ordered_json Write(uint32_t v) { return v; }
};
template <>
struct FieldCodec<float> {
    static bool Read(const nlohmann::json& v, float& out, FieldReader&, std::string& why);
    static nlohmann::ordered_json Write(float v) { return v; }
};
template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& v, bool& out, FieldReader&, std::string& why);
    static nlohmann::ordered_json Write(bool v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& v, std::string& out, FieldReader&, std::string& why);
    static nlohmann::ordered_json Write(const std::string& v);
};
template <>
struct FieldCodec<Vec2> {
    static bool Read(const nlohmann::json& v, Vec2& out, FieldReader&, std::string& why);
    static nlohmann::ordered_json Write(const Vec2& v) { return {v.x, v.y}; }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const nlohmann::json& v, Vec3& out, FieldReader&, std::string& why);
    static nlohmann::ordered_json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
};
// Vec4 fields are colours: 3 numbers (alpha 1) or 4.
template <>
struct FieldCodec<Vec4> {
    static bool Read(const nlohmann::json& v, Vec4& out, FieldReader&, std::string& why);
    static nlohmann::ordered_json Write(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

// Enumerations are authored as their documented integer values.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const nlohmann::json& v, E& out, FieldReader& r, std::string& why) {
        int value = 0;
        if (!FieldCodec<int>::Read(v, value, r, why))
            return false;
        out = static_cast<E>(value);
        return true;
    }
    static nlohmann::ordered_json Write(E v) { return static_cast<int>(v); }
};

// A reference to another object of the same file or template, by the name the file's loader resolves.
template <>
struct FieldCodec<Ref<GameObject>> {
    static bool Read(const nlohmann::json& v, Ref<GameObject>& out, FieldReader& r, std::string& why);
    static nlohmann::ordered_json Write(const Ref<GameObject>& v);
};

// A reference to a component of kind T on a named object.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const nlohmann::json& v, Ref<T>& out, FieldReader& r, std::string& why) {
        Ref<GameObject> object;
        if (!FieldCodec<Ref<GameObject>>::Read(v, object, r, why))
            return false;
        if (!object) {
            out = nullptr;
            return true;
        }
        T* found = object->GetComponent<T>();
        if (!found) {
            why = "node '" + object->Name() + "' has no component of the expected kind";
            return false;
        }
        out = found;
        return true;
    }
    static nlohmann::ordered_json Write(const Ref<T>& v) {
        if (!v)
            return nullptr;
        return v->GetGameObject()->Name();
    }
};

// An asset loaded by resource path ("Textures/black_bg"); a path that names no asset is refused.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
    static bool Read(const nlohmann::json& v, std::shared_ptr<A>& out, FieldReader&, std::string& why) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (!v.is_string()) {
            why = "is not an asset path";
            return false;
        }
        auto asset = Resources::Load<A>(v.get<std::string>());
        if (!asset) {
            why = "names no asset: '" + v.get<std::string>() + "'";
            return false;
        }
        out = std::move(asset);
        return true;
    }
    static nlohmann::ordered_json Write(const std::shared_ptr<A>& v) {
        if (!v)
            return nullptr;
        std::string path = Resources::PathOf(v.get());
        return path.empty() ? nlohmann::ordered_json(true) : nlohmann::ordered_json(path);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const nlohmann::json& v, std::vector<V>& out, FieldReader& r, std::string& why) {
        if (!v.is_array()) {
            why = "is not a list";
            return false;
        }
        std::vector<V> items(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (!FieldCodec<V>::Read(v[i], items[i], r, why)) {
                why = "item " + std::to_string(i) + " " + why;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    static nlohmann::ordered_json Write(const std::vector<V>& v) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const V& item : v)
            list.push_back(FieldCodec<V>::Write(item));
        return list;
    }
};

// A plain record with its own field list (a camera view, a sound description): a JSON object.
template <class S>
struct FieldCodec<S, std::enable_if_t<detail::HasFieldList<S> && !std::is_base_of_v<Component, S>>> {
    static bool Read(const nlohmann::json& v, S& out, FieldReader& r, std::string& why);
    static nlohmann::ordered_json Write(const S& v);
};

// The authored fields of one component kind (or record), declared once in the kind's static
// `Fields(FieldList<T>&)`. The list reads them from template and scene files, and writes them into
// the state dump; cloning copies them with the kind's default copy assignment.
template <class S>
class FieldList {
  public:
    // A field read when present (an absent one keeps the default the class gives it). The member may
    // be one the kind inherits from a base class.
    template <class V, class C>
    requires std::is_base_of_v<C, S> FieldList& Add(const char* name, V C::*member) {
        return Add(name, static_cast<V S::*>(member), false);
    }
    // A field the data must give.
    template <class V, class C>
    requires std::is_base_of_v<C, S> FieldList& Required(const char* name, V C::*member) {
        return Add(name, static_cast<V S::*>(member), true);
    }

    // The fields of a base class, listed by the base's own Fields (a graphic's colour for an image).
    template <class B>
    FieldList& Base() {
        static_assert(std::is_base_of_v<B, S>);
        for (const auto& e : FieldList<B>::Of().m_entries) {
            m_entries.push_back(Entry{e.name, [read = e.read](S& t, FieldReader& r) { read(t, r); },
                                      [write = e.write](const S& t) { return write(t); }});
        }
        for (const auto& hook : FieldList<B>::Of().m_afterRead)
            m_afterRead.push_back([hook](S& t) { hook(t); });
        return *this;
    }
    // A step run after the fields were read without a refusal, for state derived from them (a
    // collider's shape from the mesh beside it).
    FieldList& AfterRead(std::function<void(S&)> step) {
        m_afterRead.push_back(std::move(step));
        return *this;
    }

    // Reads every listed field; failures are collected in the reader, naming the field.
    void Read(S& target, FieldReader& reader) const {
        const size_t errorsBefore = reader.Errors().size();
        for (const Entry& e : m_entries)
            e.read(target, reader);
        if (reader.Errors().size() == errorsBefore) {
            for (const auto& step : m_afterRead)
                step(target);
        }
    }
    nlohmann::ordered_json Write(const S& source) const {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const Entry& e : m_entries)
            out[e.name] = e.write(source);
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& e : m_entries)
            names.push_back(e.name);
        return names;
    }

    // The list of S, built once from S::Fields.
    static const FieldList& Of() {
        static const FieldList list = [] {
            FieldList l;
            S::Fields(l);
            return l;
        }();
        return list;
    }

  private:
    template <class>
    friend class FieldList;

    struct Entry {
        std::string name;
        std::function<void(S&, FieldReader&)> read;
        std::function<nlohmann::ordered_json(const S&)> write;
    };

    template <class V>
    FieldList& Add(const char* name, V S::*member, bool required) {
        std::string key = name;
        m_entries.push_back(
            Entry{key,
                  [key, member, required](S& target, FieldReader& reader) {
                      const nlohmann::json* v = reader.Raw(key.c_str(), required);
                      if (!v)
                          return;
                      std::string why;
                      if (!FieldCodec<V>::Read(*v, target.*member, reader, why))
                          reader.Fail(key.c_str(), why);
                  },
                  [member](const S& source) { return FieldCodec<V>::Write(source.*member); }});
        return *this;
    }

    std::vector<Entry> m_entries;
    std::vector<std::function<void(S&)>> m_afterRead;
};

template <class S>
bool FieldCodec<S, std::enable_if_t<detail::HasFieldList<S> && !std::is_base_of_v<Component, S>>>::Read(
    const nlohmann::json& v, S& out, FieldReader& r, std::string& why) {
    if (!v.is_object()) {
        why = "is not an object of fields";
        return false;
    }
    FieldReader inner = r.Nested(v);
    S value = out;
    FieldList<S>::Of().Read(value, inner);
    if (!inner.Ok()) {
        why = inner.Errors().front();
        return false;
    }
    out = std::move(value);
    return true;
}

template <class S>
nlohmann::ordered_json
FieldCodec<S, std::enable_if_t<detail::HasFieldList<S> && !std::is_base_of_v<Component, S>>>::Write(
    const S& v) {
    return FieldList<S>::Of().Write(v);
}

// Registers a component kind whose fields are its FieldList: the one registration a kind needs.
template <class T>
void RegisterKind(const std::string& type) {
    ComponentRegistry::Register<T>(
        type, [](T& c, FieldReader& f) { FieldList<T>::Of().Read(c, f); },
        [](const T& c) { return FieldList<T>::Of().Write(c); });
    ComponentRegistry::SetFieldNames(type, FieldList<T>::Of().Names());
}

}  // namespace engine
