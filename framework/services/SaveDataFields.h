#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/object/FieldList.h"
#include "framework/services/KRSaver.h"

namespace KR {

// A save record's JSON in both directions from the one field list the record declares: written in the
// list's order without white space; read with absent members keeping the record's values, and any
// member of the wrong kind (null included) making the whole record unreadable (thrown).
template <class T>
void WriteRecordFields(KRSaver::Json& json, const T& data) {
    json = engine::FieldList<T>::Of().Write(data);
}

template <class T>
void ReadRecordFields(const KRSaver::Json& json, T& data, std::string_view record) {
    RequireJsonObject(json, record);
    const nlohmann::json plain(json);
    for (const std::string& name : engine::FieldList<T>::Of().Names()) {
        auto it = plain.find(name);
        if (it != plain.end() && it->is_null())
            throw std::invalid_argument(std::string(record) + " field '" + name + "' is null");
    }
    engine::FieldReader reader(plain, nullptr);
    T value = data;
    engine::FieldList<T>::Of().Read(value, reader);
    if (!reader.Ok())
        throw std::invalid_argument(std::string(record) + " " + reader.Errors().front());
    data = value;
}

}  // namespace KR
