#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/motion/Singleton.h"
#include "framework/services/LineLinksData.h"
#include "framework/services/SaveData.h"

// The save store's singleton: holds the two encrypted records, loads them when created, writes back
// the ones marked dirty, and counts the application's runs.
class UserStorage : public Singleton<UserStorage> {
  public:
    enum class LEADERBOARD : int {
        TOP_STAR = 0,
        LEADERBOARD2 = 1,
        LEADERBOARD3 = 2,
        LEADERBOARD4 = 3,
        LEADERBOARD5 = 4,
        LEADERBOARD6 = 5,
        LEADERBOARD7 = 6,
        LEADERBOARD8 = 7,
        LEADERBOARD9 = 8,
        LEADERBOARD10 = 9,
        COUNT = 10
    };
    static constexpr const char* RUN_APP = "RunApp";
    static constexpr int kLeaderboardCount = static_cast<int>(LEADERBOARD::COUNT);

    UserStorage() = default;
    UserStorage(const UserStorage& other) { *this = other; }
    UserStorage& operator=(const UserStorage& other);

    // The records of the singleton; none once the application is quitting.
    static KR::SaveData* Data();
    static KR::LineLinksData* LineLinksData();
    KR::SaveData* GetData() const { return m_data.get(); }

    void Save();
    void ResetData();
    int GetLeaderboard(LEADERBOARD nLeaderboard) const;
    void SubmitLeaderboard(LEADERBOARD nLeaderboard, int nScore);

    void Awake() override;
    void Start() override;

    std::array<std::string, kLeaderboardCount> m_leaderboardNames{};
    std::array<int, kLeaderboardCount> m_leaderboards{};
    int m_nRunApp = 0;
    std::unique_ptr<KR::SaveData> m_data;
    std::unique_ptr<KR::LineLinksData> m_lineLinksdata;
};
