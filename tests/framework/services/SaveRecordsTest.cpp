// The save records: their exact JSON forms, resets, dirty flags and level ordering.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "framework/services/LevelSaveData.h"
#include "framework/services/LineLinksData.h"
#include "framework/services/SaveData.h"

namespace {

using KR::KRSaver;
using KR::LevelSaveData;
using KR::LineLinksData;
using KR::SaveData;

// The Json type keeps members in the order they were written: m_saveLvl comes before m_percentage,
// which sorting by name would turn round. Comparing the dumped texts therefore checks names, order
// and values together.
template <class T>
std::string JsonText(const T& record) {
    return KRSaver::Json(record).dump();
}

// Throws when the text does not parse or a member does not convert, which the refusal tests below
// rely on.
template <class T>
T Parsed(const std::string& text) {
    return KRSaver::Json::parse(text).get<T>();
}

// Member names are part of the stored format. An absent member quietly keeps its default, so
// renaming one would lose the value in records already stored.
TEST(SaveRecords, FreshRecordsHaveTheirCompactJsonForms) {
    EXPECT_EQ(JsonText(SaveData{}), R"({"m_lastLevelPlayed":0})");
    EXPECT_EQ(JsonText(LineLinksData{}),
              R"({"m_saveLvl":-1,"m_percentage":0,"m_timer":0,"m_cancelCount":0})");
    EXPECT_EQ(JsonText(LevelSaveData{}), R"({"i":-1,"f":false,"t":-1,"st":0})");
}

TEST(SaveRecords, ChangedFieldsSurviveTheJsonForm) {
    SaveData data;
    data.m_lastLevelPlayed = 77;
    EXPECT_EQ(Parsed<SaveData>(JsonText(data)).GetLastLevelPlayed(), 77);

    LineLinksData links;
    links.m_saveLvl = 4;
    links.m_percentage = 55;
    // Both ends of the int range have to survive the round trip.
    links.m_timer = INT_MAX;
    links.m_cancelCount = INT_MIN;
    EXPECT_EQ(JsonText(Parsed<LineLinksData>(JsonText(links))), JsonText(links));

    LevelSaveData level{12, true, 300, 3};
    EXPECT_EQ(JsonText(level), R"({"i":12,"f":true,"t":300,"st":3})");
    EXPECT_EQ(JsonText(Parsed<LevelSaveData>(JsonText(level))), JsonText(level));
    EXPECT_THROW(Parsed<LevelSaveData>(R"({"f":1})"), std::exception);
}

// A stored member of the wrong kind makes the record unreadable; an absent one keeps its default.
TEST(SaveRecords, StoredMembersOfTheWrongKindAreRefused) {
    // Whole numbers outside the int range must be refused, not wrapped: 2147483648 is INT_MAX + 1
    // and would otherwise turn into INT_MIN.
    for (const char* text : {R"({"i":18446744073709551615})", R"({"i":2147483648})", R"({"i":-2147483649})",
                             R"({"i":null})", R"({"t":1.5})", R"({"st":"3"})", R"({"f":0})", "[]"}) {
        EXPECT_THROW(Parsed<LevelSaveData>(text), std::exception) << text;
    }
    EXPECT_THROW(Parsed<LineLinksData>(R"({"m_timer":4294967295})"), std::exception);
    // The lowest int is still accepted, the unknown member is ignored, and f, t and st keep their
    // defaults.
    LevelSaveData partial = Parsed<LevelSaveData>(R"({"i":-2147483648,"extra":1})");
    EXPECT_EQ(JsonText(partial), R"({"i":-2147483648,"f":false,"t":-1,"st":0})");
}

TEST(SaveRecords, ResetMePutsBackDefaultsAndClearsTheFlag) {
    SaveData data;
    data.m_lastLevelPlayed = 8;
    SaveData::IsDirty = true;
    data.ResetMe();
    EXPECT_EQ(JsonText(data), JsonText(SaveData{}));
    EXPECT_FALSE(SaveData::IsDirty);

    LineLinksData links;
    links.m_saveLvl = 2;
    links.m_percentage = 1;
    links.m_timer = 1;
    links.m_cancelCount = 1;
    LineLinksData::IsDirty = true;
    links.ResetMe();
    EXPECT_EQ(JsonText(links), JsonText(LineLinksData{}));
    EXPECT_FALSE(LineLinksData::IsDirty);
}

TEST(SaveRecords, ConstructingARecordClearsOnlyItsOwnFlag) {
    // The flags are static, one for each record type, so default-constructing even a temporary
    // record drops a pending mark. Code that sets IsDirty must do so after that.
    SaveData::IsDirty = true;
    LineLinksData::IsDirty = true;
    SaveData data;
    EXPECT_FALSE(SaveData::IsDirty);
    EXPECT_TRUE(LineLinksData::IsDirty);
    LineLinksData links;
    EXPECT_FALSE(LineLinksData::IsDirty);
}

TEST(SaveRecords, LevelCompareOrdersByIndex) {
    struct Case {
        int a, b, sign;
    };
    // The pairs at the ends of the range rule out comparing by subtraction: INT_MAX - (-1)
    // overflows.
    for (Case c : {Case{1, 2, -1}, Case{2, 1, 1}, Case{3, 3, 0}, Case{-1, 0, -1}, Case{INT_MIN, INT_MAX, -1},
                   Case{INT_MAX, INT_MIN, 1}, Case{INT_MAX, -1, 1}}) {
        LevelSaveData a, b;
        a.i = c.a;
        b.i = c.b;
        int r = SaveData::LevelCompare(a, b);
        // Only the sign counts. A result of 7 becomes 1 - 0 = 1, and -7 becomes 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }

    // One value in braces sets i alone. The sort needs a strict order, hence the "< 0" below; with
    // "<= 0" equal levels would break its rules.
    std::vector<LevelSaveData> levels{{5}, {INT_MIN}, {-1}, {INT_MAX}, {0}};
    std::sort(levels.begin(), levels.end(),
              [](const auto& l1, const auto& l2) { return SaveData::LevelCompare(l1, l2) < 0; });
    std::vector<int> order;
    for (const auto& l : levels) {
        order.push_back(l.i);
    }
    EXPECT_EQ(order, (std::vector<int>{INT_MIN, -1, 0, 5, INT_MAX}));
}

}  // namespace
