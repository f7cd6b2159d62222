/*
 * Resets the general save record, orders level entries by index, and maps the record to and from
 * JSON through its field list.
 */
#include "framework/services/SaveData.h"

#include "framework/services/SaveDataFields.h"

namespace KR {

void SaveData::ResetMe() {
    m_lastLevelPlayed = 0;
    // The flag is shared by all instances, so a caller must set it after the reset.
    IsDirty = false;
}

int SaveData::LevelCompare(const LevelSaveData& l1, const LevelSaveData& l2) {
    // Compared, not subtracted: l1.i - l2.i overflows for far-apart indices.
    return (l1.i > l2.i) - (l1.i < l2.i);
}

void SaveData::Fields(engine::FieldList<SaveData>& f) {
    f.Add("m_lastLevelPlayed", &SaveData::m_lastLevelPlayed);
}

void to_json(KRSaver::Json& json, const SaveData& data) {
    WriteRecordFields(json, data);
}

void from_json(const KRSaver::Json& json, SaveData& data) {
    ReadRecordFields(json, data, "SaveData");
}

}  // namespace KR
