#pragma once

#include <cstdint>

#include "framework/services/KRSaver.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace KR {

// Progress of one level as the studio's level lists keep it; not part of either stored record.
struct LevelSaveData {
    std::int32_t i = -1;
    bool f = false;
    std::int32_t t = -1;
    std::int32_t st = 0;

    // Its stored members, in their stored order.
    static void Fields(engine::FieldList<LevelSaveData>& f);
};

void to_json(KRSaver::Json& json, const LevelSaveData& data);
void from_json(const KRSaver::Json& json, LevelSaveData& data);

}  // namespace KR
