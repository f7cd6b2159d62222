#pragma once

#include <cstdint>
#include <string_view>

#include "framework/services/KRSaver.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace KR {

// The line-links save record. The game carries these values as they are; nothing here changes them.
class LineLinksData {
  public:
    static constexpr std::string_view TAG = "LineLinksData";

    // Set when a fresh record replaces a missing one, so the next storage save writes it.
    static inline bool IsDirty = false;

    // Its stored members, in their stored order.
    static void Fields(engine::FieldList<LineLinksData>& f);

    std::int32_t m_saveLvl = -1;
    std::int32_t m_percentage = 0;
    std::int32_t m_timer = 0;
    std::int32_t m_cancelCount = 0;

    LineLinksData() { IsDirty = false; }

    void ResetMe();
};

void to_json(KRSaver::Json& json, const LineLinksData& data);
void from_json(const KRSaver::Json& json, LineLinksData& data);

}  // namespace KR
