#include "framework/services/LevelSaveData.h"

namespace KR {

void to_json(KRSaver::Json& json, const LevelSaveData& data) {
    json = KRSaver::Json::object();
    json["i"] = data.i;
    json["f"] = data.f;
    json["t"] = data.t;
    json["st"] = data.st;
}

void from_json(const KRSaver::Json& json, LevelSaveData& data) {
    RequireJsonObject(json, "LevelSaveData");
    ReadJsonMember(json, "i", data.i);
    ReadJsonMember(json, "f", data.f);
    ReadJsonMember(json, "t", data.t);
    ReadJsonMember(json, "st", data.st);
}

}  // namespace KR
