#pragma once

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {

// Reads the authored fields of one component from a template's JSON, with errors that name the field.
// References to other objects come as node names and are resolved inside the template being loaded.
class FieldReader {
  public:
    using NodeLookup = std::function<GameObject*(const std::string& name)>;

    FieldReader(const nlohmann::json& fields, NodeLookup lookup)
        : m_fields(fields), m_lookup(std::move(lookup)) {}

    // Each returns false (and notes why) when the field is present but malformed; an absent field keeps
    // the value the component already has unless it is required.
    bool Int(const char* name, int& out, bool required = false);
    bool Float(const char* name, float& out, bool required = false);
    bool Bool(const char* name, bool& out, bool required = false);
    bool String(const char* name, std::string& out, bool required = false);
    bool Vector3(const char* name, Vec3& out, bool required = false);
    bool Color(const char* name, Vec4& out, bool required = false);
    bool Object(const char* name, GameObject*& out, bool required = false);
    bool ObjectList(const char* name, std::vector<GameObject*>& out, bool required = false);

    // A reference to a component of kind T on a named node.
    template <class T>
    bool Component(const char* name, Ref<T>& out, bool required = false) {
        GameObject* object = nullptr;
        if (!Object(name, object, required))
            return false;
        if (!object)
            return true;
        T* found = object->GetComponent<T>();
        if (!found)
            return Fail(name, "node '" + object->Name() + "' has no component of the expected kind");
        out = found;
        return true;
    }
    template <class T>
    bool ComponentList(const char* name, std::vector<Ref<T>>& out, bool required = false) {
        std::vector<GameObject*> objects;
        if (!ObjectList(name, objects, required))
            return false;
        out.clear();
        for (GameObject* object : objects) {
            T* found = object->GetComponent<T>();
            if (!found)
                return Fail(name, "node '" + object->Name() + "' has no component of the expected kind");
            out.emplace_back(found);
        }
        return true;
    }

    bool Ok() const { return m_errors.empty(); }
    const std::vector<std::string>& Errors() const { return m_errors; }

    // For field lists: the raw value of a field (none when absent; a missing required field is noted),
    // a refusal naming the field, the object a reference names, and a reader over a nested record.
    const nlohmann::json* Raw(const char* name, bool required) { return Find(name, required); }
    bool Fail(const char* name, const std::string& why);
    GameObject* Lookup(const std::string& name) const { return m_lookup ? m_lookup(name) : nullptr; }
    FieldReader Nested(const nlohmann::json& fields) const { return FieldReader(fields, m_lookup); }

  private:
    const nlohmann::json* Find(const char* name, bool required);

    const nlohmann::json& m_fields;
    NodeLookup m_lookup;
    std::vector<std::string> m_errors;
};

// Component kinds that templates may name in their data ("ObjectPart", "MeshCollider", ...). Each
// kind registers how it is made and how its authored fields are read; the template loader does the
// rest, so the game's classes only register themselves.
class ComponentRegistry {
  public:
    using Create = std::function<engine::Component*(GameObject& on)>;
    using Apply = std::function<void(engine::Component& component, FieldReader& fields)>;
    using Write = std::function<nlohmann::ordered_json(const engine::Component& component)>;

    // Kinds with a field list register through RegisterKind<T> (FieldList.h); this is the form
    // underneath, for kinds whose authored data needs more than a list of fields.
    template <class T>
    static void Register(const std::string& type, std::function<void(T&, FieldReader&)> apply,
                         std::function<nlohmann::ordered_json(const T&)> write = nullptr) {
        Write erasedWrite;
        if (write)
            erasedWrite = [write](const engine::Component& c) { return write(static_cast<const T&>(c)); };
        Add(
            type, std::type_index(typeid(T)),
            [](GameObject& on) -> engine::Component* { return on.AddComponent<T>(); },
            [apply](engine::Component& c, FieldReader& fields) { apply(static_cast<T&>(c), fields); },
            std::move(erasedWrite));
    }

    static bool Has(const std::string& type);
    static engine::Component* Make(const std::string& type, GameObject& on);
    static void ApplyFields(const std::string& type, engine::Component& component, FieldReader& fields);
    static std::vector<std::string> Types();
    // The registered kind name of a live component ("" when its class is not registered), and its
    // authored fields as JSON (an empty object when the kind lists none).
    static std::string TypeOf(const engine::Component& component);
    static nlohmann::ordered_json WriteFields(const engine::Component& component);
    // The names of a kind's authored fields, for loaders that refuse fields a kind does not have;
    // none when the kind reads its data by hand.
    static void SetFieldNames(const std::string& type, std::vector<std::string> names);
    static const std::vector<std::string>* FieldNames(const std::string& type);

  private:
    static void Add(const std::string& type, std::type_index cls, Create create, Apply apply, Write write);
};

}  // namespace engine
