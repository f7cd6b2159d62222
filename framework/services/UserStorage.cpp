/*
 * Loads two save records, keeps them in memory and writes back those whose static dirty flag is
 * set. Awake has to run first, because Save and ResetData dereference the records without a null
 * check. The run count and new best scores go straight to the key-value store, outside the dirty
 * flags.
 */
#include "framework/services/UserStorage.h"

#include "engine/store/KeyValueStore.h"
#include "framework/services/KRSaver.h"

using engine::KeyValueStore;

// The records are uniquely owned, so a copy clones them, and a null record stays null. Each clone
// is built before the old record is released, so self-assignment does not read freed memory.
UserStorage& UserStorage::operator=(const UserStorage& other) {
    Singleton<UserStorage>::operator=(other);
    m_leaderboardNames = other.m_leaderboardNames;
    m_leaderboards = other.m_leaderboards;
    m_nRunApp = other.m_nRunApp;
    m_data = other.m_data ? std::make_unique<KR::SaveData>(*other.m_data) : nullptr;
    m_lineLinksdata =
        other.m_lineLinksdata ? std::make_unique<KR::LineLinksData>(*other.m_lineLinksdata) : nullptr;
    return *this;
}

KR::SaveData* UserStorage::Data() {
    UserStorage* storage = Instance();
    return storage ? storage->m_data.get() : nullptr;
}

KR::LineLinksData* UserStorage::LineLinksData() {
    UserStorage* storage = Instance();
    return storage ? storage->m_lineLinksdata.get() : nullptr;
}

void UserStorage::Awake() {
    // 1. Whatever is stored and readable.
    m_data = KR::KRSaver::Load<KR::SaveData>(KR::SaveData::TAG);
    m_lineLinksdata = KR::KRSaver::Load<KR::LineLinksData>(KR::LineLinksData::TAG);
    // 2.
    KR::SaveData::IsDirty = false;
    // Both flags are cleared before the null checks below, so the Save at the end writes only
    // records created here.
    KR::LineLinksData::IsDirty = false;
    // 3, 4. A missing or unreadable record starts fresh and is marked for writing.
    if (!m_data) {
        m_data = std::make_unique<KR::SaveData>();
        KR::SaveData::IsDirty = true;
    }
    if (!m_lineLinksdata) {
        m_lineLinksdata = std::make_unique<KR::LineLinksData>();
        KR::LineLinksData::IsDirty = true;
    }
    // 5.
    Save();
}

void UserStorage::Start() {
    // A missing key reads as 0, so the first run stores 1.
    m_nRunApp = KeyValueStore::GetInt(RUN_APP, 0) + 1;
    KeyValueStore::SetInt(RUN_APP, m_nRunApp);
}

void UserStorage::Save() {
    if (KR::SaveData::IsDirty)
        KR::KRSaver::Save(*m_data, KR::SaveData::TAG);
    if (KR::LineLinksData::IsDirty)
        KR::KRSaver::Save(*m_lineLinksdata, KR::LineLinksData::TAG);
    KR::SaveData::IsDirty = false;
    KR::LineLinksData::IsDirty = false;
}

void UserStorage::ResetData() {
    m_data->m_lastLevelPlayed = 0;
    KR::SaveData::IsDirty = false;
    KeyValueStore::DeleteAll();
    Save();
}

int UserStorage::GetLeaderboard(LEADERBOARD nLeaderboard) const {
    // COUNT itself (10) and casts outside the enum yield 0 instead of indexing past the array.
    int index = static_cast<int>(nLeaderboard);
    if (index < 0 || index >= kLeaderboardCount)
        return 0;
    return m_leaderboards[static_cast<size_t>(index)];
}

void UserStorage::SubmitLeaderboard(LEADERBOARD nLeaderboard, int nScore) {
    int index = static_cast<int>(nLeaderboard);
    if (index < 0 || index >= kLeaderboardCount)
        return;
    auto i = static_cast<size_t>(index);
    // Only a new best passes: with 50 held, 50 is dropped and 51 replaces it. Boards start at 0,
    // so zero and negative scores are not recorded on a fresh one.
    if (nScore <= m_leaderboards[i])
        return;
    m_leaderboards[i] = nScore;
    // Nothing names the boards by default; an unnamed one is kept under a key of its number.
    const std::string key =
        m_leaderboardNames[i].empty() ? "KR_LEADERBOARD_" + std::to_string(index) : m_leaderboardNames[i];
    KeyValueStore::SetInt(key, nScore);
}
