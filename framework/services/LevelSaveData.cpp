/*
 * Lists the record's members once and lets the shared field helpers use that list for both JSON
 * directions; the names are the JSON keys, so renaming one orphans saved values.
 */
#include "framework/services/LevelSaveData.h"

#include "framework/services/SaveDataFields.h"

namespace KR {

void LevelSaveData::Fields(engine::FieldList<LevelSaveData>& f) {
    f.Add("i", &LevelSaveData::i)
        .Add("f", &LevelSaveData::f)
        .Add("t", &LevelSaveData::t)
        .Add("st", &LevelSaveData::st);
}

void to_json(KRSaver::Json& json, const LevelSaveData& data) {
    WriteRecordFields(json, data);
}

void from_json(const KRSaver::Json& json, LevelSaveData& data) {
    ReadRecordFields(json, data, "LevelSaveData");
}

}  // namespace KR
