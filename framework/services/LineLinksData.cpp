#include "framework/services/LineLinksData.h"

namespace KR {

void LineLinksData::ResetMe() {
    m_saveLvl = -1;
    m_percentage = 0;
    m_timer = 0;
    m_cancelCount = 0;
    IsDirty = false;
}

void to_json(KRSaver::Json& json, const LineLinksData& data) {
    json = KRSaver::Json::object();
    json["m_saveLvl"] = data.m_saveLvl;
    json["m_percentage"] = data.m_percentage;
    json["m_timer"] = data.m_timer;
    json["m_cancelCount"] = data.m_cancelCount;
}

void from_json(const KRSaver::Json& json, LineLinksData& data) {
    RequireJsonObject(json, "LineLinksData");
    ReadJsonMember(json, "m_saveLvl", data.m_saveLvl);
    ReadJsonMember(json, "m_percentage", data.m_percentage);
    ReadJsonMember(json, "m_timer", data.m_timer);
    ReadJsonMember(json, "m_cancelCount", data.m_cancelCount);
}

}  // namespace KR
