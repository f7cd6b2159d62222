// The stored sound and music switches and what they do to playing.

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "tests/framework/services/AudioFixture.h"

using namespace audiotest;
using engine::AudioListener;

TEST_F(AudioServices, InitReadsTheStoredSwitches) {
    struct Case {
        const char* what;
        int sound;  // -1: key absent
        int music;
        bool soundOn;
        bool musicOn;
    };
    for (const Case& c :
         {Case{"nothing stored", -1, -1, true, true}, Case{"sound off", 0, 1, false, true},
          Case{"music off", 1, 0, true, false}, Case{"only 1 means on", 2, 7, false, false}}) {
        // Each round starts from an empty store, so that -1 really means an absent key and not a
        // value left by the round before.
        KeyValueStore::DeleteAll();
        if (c.sound >= 0)
            KeyValueStore::SetInt(KRMusicSave::SOUND_ON, c.sound);
        if (c.music >= 0)
            KeyValueStore::SetInt(KRMusicSave::MUSIC_ON, c.music);
        // Init reads the store afresh. An absent key counts as on, while a stored value counts as
        // on only when it is 1, so 2 and 7 both give off.
        KRMusicSave::Init();
        EXPECT_EQ(KRMusicSave::SoundIsOn, c.soundOn) << c.what;
        EXPECT_EQ(KRMusicSave::MusicIsOn, c.musicOn) << c.what;
        // The listener follows the sound switch alone; with only the music off it keeps running.
        EXPECT_EQ(AudioListener::Pause(), !c.soundOn) << c.what;
    }
}

TEST_F(AudioServices, SoundOffPausesEverythingAndDropsRequests) {
    KRAudioManager* m = MakeManager({Sound("hit01"), Sound("hum")});
    // Written straight to the store and then read by Init, the way a switch saved in an earlier
    // run would arrive.
    KeyValueStore::SetInt(KRMusicSave::SOUND_ON, 0);
    KRMusicSave::Init();
    ASSERT_TRUE(AudioListener::Pause());

    KRAudioManager::Play("hum", 1, 0, true);
    KRAudioManager::PlayAndSave("hum");
    KRAudioManager::PlayRandom("hit", 1);
    // Requests made while sound is off leave no trace: no turn of the ring and no list entry, so
    // nothing starts late when sound returns.
    EXPECT_EQ(m->m_audioSourceIndex, 0);
    EXPECT_TRUE(m->m_loopAudios.empty());
    EXPECT_TRUE(m->m_playingAudios.empty());
    for (auto& source : m->m_audioSources)
        EXPECT_FALSE(source->IsPlaying());

    // One call has to change three things together: the flag, the stored value and the listener's
    // pause.
    KRMusicSave::ToggleSound();
    EXPECT_TRUE(KRMusicSave::SoundIsOn);
    EXPECT_EQ(KeyValueStore::GetInt(KRMusicSave::SOUND_ON, -1), 1);
    EXPECT_FALSE(AudioListener::Pause());
    // A count of 1 leaves "hit01" as the only candidate, so the outcome does not depend on chance.
    KRAudioManager::PlayRandom("hit", 1);
    EXPECT_TRUE(Playing(m->sounds[0]));

    KRMusicSave::ToggleSound();
    EXPECT_EQ(KeyValueStore::GetInt(KRMusicSave::SOUND_ON, -1), 0);
    EXPECT_TRUE(AudioListener::Pause());
}

TEST_F(AudioServices, MusicToggleOnlyFlipsAndStores) {
    KRMusicSave::Init();
    KRMusicSave::ToggleMusic();
    EXPECT_FALSE(KRMusicSave::MusicIsOn);
    EXPECT_EQ(KeyValueStore::GetInt(KRMusicSave::MUSIC_ON, -1), 0);
    EXPECT_TRUE(KRMusicSave::SoundIsOn);
    EXPECT_FALSE(AudioListener::Pause());
    // Neither Init nor the music toggle writes the sound key, so it stays absent and keeps its
    // default of on.
    EXPECT_FALSE(KeyValueStore::HasKey(KRMusicSave::SOUND_ON));
    KRMusicSave::ToggleMusic();
    EXPECT_EQ(KeyValueStore::GetInt(KRMusicSave::MUSIC_ON, -1), 1);
    // The switches survive a restart of the store.
    KeyValueStore::Close();
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    // Set wrong by hand, so that the true expected below can only have come from the reopened
    // store.
    KRMusicSave::MusicIsOn = false;
    KRMusicSave::Init();
    EXPECT_TRUE(KRMusicSave::MusicIsOn);
}
