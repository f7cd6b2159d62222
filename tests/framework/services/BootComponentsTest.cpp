/*
 * Starts the boot-time components one at a time inside the ads fixture and watches them frame by
 * frame: the fade overlay, the game loader and the logo. The loader and the fade overlay are
 * reached through static members, so a value set by one step can be seen by the next, and the
 * loader's run-once state is cleared before each test. Settings go through the key-value store,
 * which a test writes before it creates the component that reads them.
 */
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/RenderAssets.h"
#include "engine/store/KeyValueStore.h"
#include "framework/services/FadeOutScreen.h"
#include "framework/services/GameLoader.h"
#include "framework/services/KRLogoHandler.h"
#include "framework/services/KRMusicSave.h"
#include "tests/framework/ads/AdsFixture.h"

using engine::GameObject;
using engine::KeyValueStore;

class BootComponentsTest : public testsupport::AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The loader's flags are static and outlive a test, so without this reset only the first
        // test in the process would see the initialisation run.
        KR::KRGameLoader::ResetForNewRun();
        engine::RenderAssets::RegisterLoaders();
        // The marker object exists only once this scene has been built, so finding it tells a test
        // that the switch has happened.
        engine::SceneManager::Register("Next", [](engine::Scene&) { GameObject::Create("NextMarker"); });
    }
    void TearDown() override {
        engine::Log::SetEnabled(true);
        AdsTest::TearDown();
    }
};

TEST_F(BootComponentsTest, FadeTimesFollowItsSpeed) {
    auto* fade = KR::FadeOutScreen::Instance();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->m_fAlpha, 0.0f);
    EXPECT_NE(fade->m_fadeOutTexture, nullptr) << "Textures/black_bg";
    // LoadScene returns 1 / speed, here 1 / 2 = 0.5 s, while BeginFade returns half of that.
    EXPECT_FLOAT_EQ(fade->BeginFade(1, 2.0f), 0.25f);
    EXPECT_FLOAT_EQ(fade->LoadScene("Next", 2.0f), 0.5f);
    EXPECT_EQ(fade->LoadScene("", 2.0f), 0.0f);
    EXPECT_EQ(fade->m_async, nullptr) << "an empty name starts nothing";
}

// The next scene loads behind a clear overlay; once it is ready the overlay darkens, and the scenes
// change only when it is opaque: half a second at speed 2 per second.
TEST_F(BootComponentsTest, LoadSceneSwitchesOnlyWhenTheScreenIsBlack) {
    auto* fade = KR::FadeOutScreen::Instance();
    fade->LoadScene("Next", 2.0f);
    int frames = 0;
    // The limit of 200 frames turns a switch that never comes into a failed assertion below
    // instead of an endless loop.
    while (!GameObject::Find("NextMarker") && frames < 200) {
        EXPECT_LT(fade->m_fAlpha, 0.999f) << "still the old scene: not yet black at frame " << frames;
        Frames(1);
        ++frames;
    }
    ASSERT_NE(GameObject::Find("NextMarker"), nullptr);
    EXPECT_GE(fade->m_fAlpha, 0.999f);
    // Half a second at 60 frames per second is 30 frames; the other six leave room for the scene
    // to become ready before the darkening starts.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 36);
    EXPECT_TRUE(fade->IsFinished(1)) << "the kept overlay is still black over the new scene";
}

TEST_F(BootComponentsTest, ASecondLoaderDoesNotStartAnalyticsAgainButUpdatesAgain) {
    auto* first = GameObject::Create("Loader")->AddComponent<Potwise::GameLoader>();
    EXPECT_EQ(KR::KRGameLoader::_i, first);
    EXPECT_TRUE(KR::KRGameLoader::GA_hasInitializeBeenCalled);
    EXPECT_FALSE(engine::Application::MultiTouchEnabled());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(KeyValueStore::GetInt("first_ad_level", 0), 1000000);
    // This value is the probe: a second initialisation would put 1000000 back.
    KeyValueStore::SetInt("first_ad_level", 5);

    const auto file = m_dir.Path() / "remote.json";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loader reads it.
    std::ofstream(file) << R"({"first_ad": "33"})";
    platform::analytics::Analytics::SetRemoteConfigSource(file.string());
    Frames(2);
    GameObject::Create("Loader2")->AddComponent<Potwise::GameLoader>();
    EXPECT_EQ(KeyValueStore::GetInt("first_ad_level", 0), 5) << "Init runs once per process";
    EXPECT_EQ(KeyValueStore::GetInt("first_ad", 0), 33) << "the update runs with every loader";

    GameObject::Destroy(first->GetGameObject());
    Frames(1);
    EXPECT_EQ(KR::KRGameLoader::GameIcon(), nullptr);
}

TEST_F(BootComponentsTest, LogoPlaysItsJingleOnlyWithSoundOn) {
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        KeyValueStore::SetInt(KR::KRMusicSave::SOUND_ON, sound);
        KR::KRMusicSave::Init();
        GameObject* logo = GameObject::Create("Logo");
        auto* source = logo->AddComponent<engine::AudioSource>();
        // With automatic playing off, only the logo component can have started the sound.
        source->playOnAwake = false;
        source->SetClip(engine::Resources::Load<engine::AudioClip>("Sounds/logo_jingle"));
        ASSERT_NE(source->Clip(), nullptr);
        logo->AddComponent<KR::KorvellLogo>();
        Frames(2);
        EXPECT_EQ(source->IsPlaying(), sound == 1);
        GameObject::Destroy(logo);
        Frames(1);
    }
}
