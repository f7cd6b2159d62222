/*
 * Makes components from a kind name, fills them from JSON and writes them back. One table maps a
 * kind's name to its functions, a second maps its C++ class to that name; loading starts from the
 * name, while writing starts from a live component and goes through both. The stored read
 * functions pull values through a FieldReader, whose getters assign only after the whole value has
 * passed and collect errors in a list, so one pass can report several bad fields.
 */
#include "engine/object/ComponentRegistry.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// listed tells a kind whose field list is empty from one that never gave a list.
struct Entry {
    ComponentRegistry::Create create;
    ComponentRegistry::Apply apply;
    ComponentRegistry::Write write;
    bool listed = false;
    std::vector<std::string> fieldNames;
};

// Built on first use, so a kind may register during static initialisation, whatever the order of
// the source files.
std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

std::map<std::type_index, std::string>& NamesByClass() {
    static std::map<std::type_index, std::string> names;
    return names;
}

bool FiniteNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

}  // namespace

// A JSON null counts as absent. The result points into the JSON given to the constructor, which is
// held by reference and must outlive the reader.
const nlohmann::json* FieldReader::Find(const char* name, bool required) {
    auto it = m_fields.find(name);
    if (it == m_fields.end() || it->is_null()) {
        if (required)
            Fail(name, "is missing");
        return nullptr;
    }
    return &*it;
}

// Always returns false, so a getter can note the error and leave in one statement.
bool FieldReader::Fail(const char* name, const std::string& why) {
    m_errors.push_back(std::string("field '") + name + "' " + why);
    return false;
}

bool FieldReader::Int(const char* name, int& out, bool required) {
    const nlohmann::json* v = Find(name, required);
    // An absent optional field is a success with out untouched; a missing required one fails, and
    // Find has already noted it. The other getters do the same.
    if (!v)
        return !required;
    if (!v->is_number_integer())
        return Fail(name, "is not an integer");
    auto value = v->get<long long>();
    // Read wide first, so that 3000000000 is refused here instead of being cut down to a wrong
    // int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return Fail(name, "is out of range");
    }
    out = static_cast<int>(value);
    return true;
}

bool FieldReader::Float(const char* name, float& out, bool required) {
    const nlohmann::json* v = Find(name, required);
    if (!v)
        return !required;
    if (!FiniteNumber(*v))
        return Fail(name, "is not a finite number");
    out = v->get<float>();
    return true;
}

bool FieldReader::Bool(const char* name, bool& out, bool required) {
    const nlohmann::json* v = Find(name, required);
    if (!v)
        return !required;
    if (!v->is_boolean())
        return Fail(name, "is not true or false");
    out = v->get<bool>();
    return true;
}

bool FieldReader::String(const char* name, std::string& out, bool required) {
    const nlohmann::json* v = Find(name, required);
    if (!v)
        return !required;
    if (!v->is_string())
        return Fail(name, "is not a text");
    out = v->get<std::string>();
    return true;
}

bool FieldReader::Vector3(const char* name, Vec3& out, bool required) {
    const nlohmann::json* v = Find(name, required);
    if (!v)
        return !required;
    if (!v->is_array() || v->size() != 3)
        return Fail(name, "is not an array of 3 numbers");
    // All three are checked before out is written, so a bad element can't leave it half changed.
    for (const auto& n : *v) {
        if (!FiniteNumber(n))
            return Fail(name, "is not an array of 3 numbers");
    }
    out = Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    return true;
}

bool FieldReader::Color(const char* name, Vec4& out, bool required) {
    const nlohmann::json* v = Find(name, required);
    if (!v)
        return !required;
    if (!v->is_array() || (v->size() != 3 && v->size() != 4))
        return Fail(name, "is not a colour of 3 or 4 numbers");
    for (const auto& n : *v) {
        if (!FiniteNumber(n))
            return Fail(name, "is not a colour of 3 or 4 numbers");
    }
    // With three numbers the fourth becomes 1: [1, 0, 0] gives (1, 0, 0, 1).
    out = Vec4((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
               v->size() == 4 ? (*v)[3].get<float>() : 1.0f);
    return true;
}

bool FieldReader::Object(const char* name, GameObject*& out, bool required) {
    const nlohmann::json* v = Find(name, required);
    if (!v)
        return !required;
    if (!v->is_string())
        return Fail(name, "is not a node name");
    // A reader made without a lookup resolves nothing, so each reference fails as an unknown node.
    GameObject* found = m_lookup ? m_lookup(v->get<std::string>()) : nullptr;
    if (!found)
        return Fail(name, "names no node of this template: '" + v->get<std::string>() + "'");
    out = found;
    return true;
}

bool FieldReader::ObjectList(const char* name, std::vector<GameObject*>& out, bool required) {
    const nlohmann::json* v = Find(name, required);
    if (!v)
        return !required;
    if (!v->is_array())
        return Fail(name, "is not a list of node names");
    // Gathered apart, so one bad name leaves out as it was. Order and duplicates are kept, and an
    // empty array empties out.
    std::vector<GameObject*> objects;
    for (const auto& n : *v) {
        if (!n.is_string())
            return Fail(name, "is not a list of node names");
        GameObject* found = m_lookup ? m_lookup(n.get<std::string>()) : nullptr;
        if (!found)
            return Fail(name, "names no node of this template: '" + n.get<std::string>() + "'");
        objects.push_back(found);
    }
    out = std::move(objects);
    return true;
}

void ComponentRegistry::Add(const std::string& type, std::type_index cls, Create create, Apply apply,
                            Write write) {
    // Adding a name again replaces its functions and drops its field names, so SetFieldNames has
    // to come after Add.
    Entries()[type] = Entry{std::move(create), std::move(apply), std::move(write), false, {}};
    // emplace keeps an existing entry: a class registered under two names is reported by TypeOf
    // under the first.
    NamesByClass().emplace(cls, type);
}

std::string ComponentRegistry::TypeOf(const Component& component) {
    // typeid gives the object's actual class and the match is exact, so a subclass of a registered
    // class needs its own registration.
    auto it = NamesByClass().find(std::type_index(typeid(component)));
    return it == NamesByClass().end() ? std::string() : it->second;
}

nlohmann::ordered_json ComponentRegistry::WriteFields(const Component& component) {
    auto it = Entries().find(TypeOf(component));
    // A kind may register without a writer, and calling an empty std::function would throw.
    if (it == Entries().end() || !it->second.write)
        return nlohmann::ordered_json::object();
    return it->second.write(component);
}

void ComponentRegistry::SetFieldNames(const std::string& type, std::vector<std::string> names) {
    auto it = Entries().find(type);
    if (it == Entries().end())
        return;
    it->second.listed = true;
    it->second.fieldNames = std::move(names);
}

// The pointer stays valid as more kinds are added, since std::map doesn't move its entries.
const std::vector<std::string>* ComponentRegistry::FieldNames(const std::string& type) {
    auto it = Entries().find(type);
    if (it == Entries().end() || !it->second.listed)
        return nullptr;
    return &it->second.fieldNames;
}

bool ComponentRegistry::Has(const std::string& type) {
    return Entries().count(type) != 0;
}

Component* ComponentRegistry::Make(const std::string& type, GameObject& on) {
    auto it = Entries().find(type);
    return it == Entries().end() ? nullptr : it->second.create(on);
}

// The component must be of the class registered under type, because the stored function casts it
// unchecked. An unknown type does nothing, and errors in the fields are left in the reader.
void ComponentRegistry::ApplyFields(const std::string& type, Component& component, FieldReader& fields) {
    auto it = Entries().find(type);
    if (it != Entries().end())
        it->second.apply(component, fields);
}

// The names come out sorted, as the map keeps them, not in order of registration.
std::vector<std::string> ComponentRegistry::Types() {
    std::vector<std::string> types;
    for (auto& [type, entry] : Entries())
        types.push_back(type);
    return types;
}

}  // namespace engine
