#include "framework/services/SaveData.h"

namespace KR {

void SaveData::ResetMe() {
    m_lastLevelPlayed = 0;
    IsDirty = false;
}

int SaveData::LevelCompare(const LevelSaveData& l1, const LevelSaveData& l2) {
    // Compared, not subtracted: l1.i - l2.i overflows for far-apart indices.
    return (l1.i > l2.i) - (l1.i < l2.i);
}

void to_json(KRSaver::Json& json, const SaveData& data) {
    json = KRSaver::Json::object();
    json["m_lastLevelPlayed"] = data.m_lastLevelPlayed;
}

void from_json(const KRSaver::Json& json, SaveData& data) {
    RequireJsonObject(json, "SaveData");
    ReadJsonMember(json, "m_lastLevelPlayed", data.m_lastLevelPlayed);
}

}  // namespace KR
