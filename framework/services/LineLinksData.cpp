/*
 * Resets the line-links record and converts it to and from JSON through one shared field list.
 */
#include "framework/services/LineLinksData.h"

#include "framework/services/SaveDataFields.h"

namespace KR {

void LineLinksData::ResetMe() {
    m_saveLvl = -1;
    m_percentage = 0;
    m_timer = 0;
    m_cancelCount = 0;
    // Static, so this clears the flag for all instances, as does default construction; set it
    // after either.
    IsDirty = false;
}

void LineLinksData::Fields(engine::FieldList<LineLinksData>& f) {
    f.Add("m_saveLvl", &LineLinksData::m_saveLvl)
        .Add("m_percentage", &LineLinksData::m_percentage)
        .Add("m_timer", &LineLinksData::m_timer)
        .Add("m_cancelCount", &LineLinksData::m_cancelCount);
}

void to_json(KRSaver::Json& json, const LineLinksData& data) {
    WriteRecordFields(json, data);
}

void from_json(const KRSaver::Json& json, LineLinksData& data) {
    ReadRecordFields(json, data, "LineLinksData");
}

}  // namespace KR
