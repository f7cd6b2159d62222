#pragma once

#include <cstdint>
#include <string_view>

#include "framework/services/KRSaver.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine
#include "framework/services/LevelSaveData.h"

namespace KR {

// The studio's general save record, stored encrypted under KRSaver::SAVE_FILE_NAME + TAG.
class SaveData {
  public:
    static constexpr std::string_view TAG = "SaveData";

    // Set when a fresh record replaces a missing one, so the next storage save writes it.
    static inline bool IsDirty = false;

    // Its stored members, in their stored order.
    static void Fields(engine::FieldList<SaveData>& f);

    std::int32_t m_lastLevelPlayed = 0;

    SaveData() { IsDirty = false; }

    void ResetMe();
    std::int32_t GetLastLevelPlayed() const { return m_lastLevelPlayed; }

    // Orders by level index, ascending: negative, zero or positive.
    static int LevelCompare(const LevelSaveData& l1, const LevelSaveData& l2);
};

void to_json(KRSaver::Json& json, const SaveData& data);
void from_json(const KRSaver::Json& json, SaveData& data);

}  // namespace KR
