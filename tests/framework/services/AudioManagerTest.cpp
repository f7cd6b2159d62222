/*
 * Drives the manager through its static calls and then looks into its public lists to see what
 * happened. A request looks up a sound by name, takes the next source from a ring of ten and
 * stores that source in the sound's entry. Remembered and looping sounds are also listed by their
 * index in the sounds vector, and the stop calls search those lists. MakeManager has to run a
 * frame before the ring exists, and sources move on only when a test renders samples, so what is
 * playing stays fixed in between.
 */
#include <algorithm>
// The audio manager's ring of sources, lookups, remembered and looping sounds, and its one-per-run rule.

#include <gtest/gtest.h>

#include <set>

#include "engine/object/SceneManager.h"
#include "framework/services/KRSoundManager.h"
#include "tests/framework/services/AudioFixture.h"

using namespace audiotest;
using engine::GameObject;

TEST_F(AudioServices, TenSourcesUsedInTurnWhateverTheyPlay) {
    std::vector<SoundDesc> sounds;
    for (int i = 0; i < 11; ++i)
        sounds.push_back(Sound("s" + std::to_string(i)));
    KRAudioManager* m = MakeManager(sounds);
    ASSERT_EQ(m->m_audioSources.size(), 10u);
    for (auto& source : m->m_audioSources) {
        EXPECT_EQ(source->GetGameObject(), m->GetGameObject());
        EXPECT_FALSE(source->IsPlaying());
    }

    for (int i = 0; i < 11; ++i) {
        KRAudioManager::Play("s" + std::to_string(i));
        // The ring position is the running count modulo 10, so sound 10 lands on source 0 again.
        ASSERT_EQ(m->sounds[size_t(i)].source.Get(), m->m_audioSources[size_t(i % 10)].Get()) << i;
        EXPECT_TRUE(m->m_audioSources[size_t(i % 10)]->IsPlaying()) << i;
    }
    // The counter itself does not wrap; only the position taken from it does.
    EXPECT_EQ(m->m_audioSourceIndex, 11);
    // The eleventh sound took over the first source and cut off what it played.
    EXPECT_EQ(m->m_audioSources[0]->Clip(), m->sounds[10].clip);
    // The first entry still points at the source it lost. Playing(sounds[0]) would now tell
    // whether the eleventh sound is running, not the first.
    EXPECT_EQ(m->sounds[0].source.Get(), m->sounds[10].source.Get());
}

TEST_F(AudioServices, RequestsThatFindNothingAreDropped) {
    KRAudioManager::Play("Click");  // no manager yet
    KRAudioManager* m = MakeManager({Sound("Click"), Sound("click")});
    // Differs from both entries only by case, and matches neither.
    KRAudioManager::Play("CLICK");
    KRAudioManager::PlayAndSave("missing");
    KRAudioManager::PlayRandom("Click", 0);
    // A dropped request must not use up a turn of the ring, or it would bring forward the moment a
    // running sound is cut off.
    EXPECT_EQ(m->m_audioSourceIndex, 0);
    EXPECT_TRUE(m->m_playingAudios.empty());

    // The framework's two click names are different entries.
    KR::KRSoundManager::Click();
    // KRSoundManager::Click reaches the entry "Click" and ButtonClicked the entry "click"; mixing
    // up the two names would play the wrong one.
    EXPECT_TRUE(Playing(m->sounds[0]));
    EXPECT_FALSE(Playing(m->sounds[1]));
    KRAudioManager::ButtonClicked();
    EXPECT_TRUE(Playing(m->sounds[1]));
}

TEST_F(AudioServices, VolumeAndPitchScaleByFactorAndSpread) {
    SoundDesc spread = Sound("spread");
    spread.volume = 0.8f;
    spread.volumeVariance = 0.5f;
    spread.pitch = 1.2f;
    spread.pitchVariance = 0.5f;
    SoundDesc mute = Sound("mute");
    mute.volume = 0.0f;
    KRAudioManager* m = MakeManager({spread, mute, Sound("plain")});

    KRAudioManager::SetVolumeFactor(0.5f);
    float minVolume = 1e9f, maxVolume = 0.0f, minPitch = 1e9f, maxPitch = 0.0f;
    for (int i = 0; i < 30; ++i) {
        KRAudioManager::Play("spread", 0.5f);
        engine::AudioSource* s = m->sounds[0].source;
        // A variance of 0.5 means a quarter either way, hence 0.75 to 1.25. The 0.25 is the call's
        // volume 0.5 times the global factor 0.5, so the volume lies between 0.15 and 0.25.
        EXPECT_GE(s->Volume(), 0.8f * 0.75f * 0.25f - 1e-6f);
        EXPECT_LE(s->Volume(), 0.8f * 1.25f * 0.25f + 1e-6f);
        // Pitch takes the spread but neither volume factor: 0.9 to 1.5.
        EXPECT_GE(s->Pitch(), 1.2f * 0.75f - 1e-6f);
        EXPECT_LE(s->Pitch(), 1.2f * 1.25f + 1e-6f);
        minVolume = std::min(minVolume, s->Volume());
        maxVolume = std::max(maxVolume, s->Volume());
        minPitch = std::min(minPitch, s->Pitch());
        maxPitch = std::max(maxPitch, s->Pitch());
    }
    // The variance really spreads them: 30 draws cover most of the allowed width.
    EXPECT_GT(maxVolume - minVolume, 0.6f * (0.8f * 0.5f * 0.25f));
    // The full width is 1.5 - 0.9 = 0.6, so the draws have to span more than 0.36.
    EXPECT_GT(maxPitch - minPitch, 0.6f * (1.2f * 0.5f));
    // The factor is static and would otherwise scale the volumes checked below.
    KRAudioManager::SetVolumeFactor(1.0f);

    // A source once set to zero volume stays silent when the ring comes back to it.
    m->m_audioSourceIndex = 0;
    KRAudioManager::Play("mute");
    engine::AudioSource* silenced = m->m_audioSources[0];
    EXPECT_EQ(silenced->Volume(), 0.0f);
    // Winding the counter back hands the same source to the next request.
    m->m_audioSourceIndex = 0;
    KRAudioManager::Play("plain");
    EXPECT_EQ(m->sounds[2].source.Get(), silenced);
    EXPECT_EQ(silenced->Clip(), m->sounds[1].clip);  // "plain" never got onto it
    EXPECT_EQ(silenced->Volume(), 0.0f);
}

TEST_F(AudioServices, RandomVariantsAndNames) {
    KRAudioManager* m =
        MakeManager({Sound("hit01"), Sound("hit02"), Sound("hit03"), Sound("hit04"), Sound("hit1")});
    std::set<std::string> played, named;
    // Enough rounds to see all three variants: with even draws, the chance of missing a given one
    // is (2/3)^60, about 3 in 10^11.
    for (int i = 0; i < 60; ++i) {
        // Clearing the entries first means that a source found after the call marks a sound played
        // in this round.
        for (SoundDesc& d : m->sounds)
            d.source = nullptr;
        KRAudioManager::PlayRandom("hit", 3);
        for (SoundDesc& d : m->sounds)
            if (d.source)
                played.insert(d.name);
        named.insert(KRAudioManager::Random("hit", 3));
    }
    // PlayRandom builds names with two digits, so "hit1" is passed over, and a count of 3 keeps
    // "hit04" out.
    EXPECT_EQ(played, (std::set<std::string>{"hit01", "hit02", "hit03"}));
    // Random gives the bare number without the leading zero and only returns a name; unlike
    // PlayRandom, it does not look for entries such as "hit01".
    EXPECT_EQ(named, (std::set<std::string>{"hit1", "hit2", "hit3"}));
    EXPECT_EQ(KRAudioManager::Random("hit", 12).substr(0, 3), "hit");
}

TEST_F(AudioServices, StoppingRemembersLoopsAndOneShots) {
    KRAudioManager* m = MakeManager({Sound("music"), Sound("amb_forest"), Sound("amb_rain"), Sound("hum"),
                                     Sound("amb_loop"), Sound("shot")});
    auto& s = m->sounds;
    KRAudioManager::PlayAndSave("music");
    KRAudioManager::PlayAndSave("amb_forest");
    KRAudioManager::PlayAndSave("amb_forest");  // remembered once
    KRAudioManager::PlayAndSave("amb_rain");
    // The lists hold positions in the sounds vector, in the order of the requests.
    EXPECT_EQ(m->m_playingAudios, (std::vector<int>{0, 1, 2}));

    KRAudioManager::StopSound("amb");  // no exact name
    EXPECT_TRUE(Playing(s[1]));
    // The flag allows a match on part of the name. Both "amb" sounds are remembered, and only the
    // earlier one is stopped and taken off the list.
    KRAudioManager::StopSound("amb", true);  // the first remembered match only
    EXPECT_FALSE(Playing(s[1]));
    EXPECT_TRUE(Playing(s[2]));
    EXPECT_EQ(m->m_playingAudios, (std::vector<int>{0, 2}));

    // The arguments after the name are volume, delay and loop.
    KRAudioManager::Play("hum", 1, 0, true);
    KRAudioManager::Play("hum", 1, 0, true);
    KRAudioManager::Play("amb_loop", 1, 0, true);
    // Loops are listed once per request, so "hum" appears twice, whereas a remembered sound is
    // listed once however often it is asked for.
    EXPECT_EQ(m->m_loopAudios, (std::vector<int>{3, 3, 4}));
    // Takes away one entry per call; the second "hum" stays listed.
    KRAudioManager::StopLoopSound("hum");
    EXPECT_EQ(m->m_loopAudios, (std::vector<int>{3, 4}));
    // Remembered sounds are searched first, then the loops.
    KRAudioManager::StopSound("loop", true);
    // "loop" stands at the end of "amb_loop", so a partial match may lie anywhere in the name.
    EXPECT_FALSE(Playing(s[4]));
    EXPECT_EQ(m->m_loopAudios, (std::vector<int>{3}));

    KRAudioManager::Play("shot");
    KRAudioManager::Play("amb_loop", 1, 0, true);
    // Stops the loops only. The one-shot and the remembered music play on, and with nine requests
    // in all the ring of ten has not come round to cut them off.
    KRAudioManager::StopAllSounds();
    EXPECT_TRUE(m->m_loopAudios.empty());
    EXPECT_FALSE(Playing(s[3]));
    EXPECT_FALSE(Playing(s[4]));
    EXPECT_TRUE(Playing(s[5]));
    EXPECT_TRUE(Playing(s[0]));
}

TEST_F(AudioServices, RememberedSoundLeavesTheListTheFrameAfterItEnds) {
    KRAudioManager* m = MakeManager({Sound("blip", 0.05f), Sound("later")});
    KRAudioManager::PlayAndSave("blip");
    KRAudioManager::PlayAndSave("later", 1, 0.5f);  // waiting counts as playing
    Frames(1);
    // No samples have been rendered yet, so even the short sound counts as playing after a frame.
    EXPECT_EQ(m->m_playingAudios, (std::vector<int>{0, 1}));
    // Long enough to finish the 0.05 s sound, but well short of the 0.5 s delay of the other.
    Render(0.1f);
    EXPECT_FALSE(Playing(m->sounds[0]));
    // The end of a sound does not touch the list by itself; the manager drops the entry in its
    // next frame.
    Frames(1);
    EXPECT_EQ(m->m_playingAudios, (std::vector<int>{1}));
}

TEST_F(AudioServices, OneManagerPerRunKeptAcrossScenes) {
    engine::SceneManager::Register("Next", [](engine::Scene&) { GameObject::Create("fromNext"); });
    KRAudioManager* first = MakeManager({Sound("hum")});
    auto* second = GameObject::Create("another")->AddComponent<KRAudioManager>();
    engine::Ref<KRAudioManager> secondRef(second);
    // The reference empties without a frame being run, so the surplus manager is gone before it
    // could serve a request.
    EXPECT_FALSE(secondRef);  // removed at once
    EXPECT_EQ(KRAudioManager::instance.Get(), first);

    engine::SceneManager::LoadScene("Next");
    Frames(2);
    ASSERT_EQ(KRAudioManager::instance.Get(), first);
    EXPECT_TRUE(first->GetGameObject()->IsKeptAcrossScenes());
    // Still ten: surviving the scene change must not build the ring a second time.
    EXPECT_EQ(first->m_audioSources.size(), 10u);

    KRAudioManager::Play("hum", 1, 0, true);
    engine::AudioSource* looping = first->sounds[0].source;
    EXPECT_TRUE(looping->IsPlaying());
    // Destroyed while a loop is running, which checks that the manager can go down with a busy
    // source and leaves the static instance empty.
    GameObject::Destroy(first->GetGameObject());
    Frames(1);
    EXPECT_FALSE(KRAudioManager::instance);
    KRAudioManager::Play("hum");  // no manager: dropped
}
