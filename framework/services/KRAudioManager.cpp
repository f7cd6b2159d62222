/*
 * Plays named sounds through a rotating ring of audio sources and tracks those that can be stopped
 * later. The static play and stop calls go to the live instance; PlayInternal finds the entry,
 * gives it the next source and starts it, and the stop calls reach the source through that entry.
 * Loops and remembered sounds are kept as positions in the sound list, so the list must not be
 * reordered or shortened while sounds are tracked. Awake claims the manager role, Start builds the
 * ring, and Update forgets remembered sounds that have ended.
 */
#include "framework/services/KRAudioManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/StateDump.h"
#include "framework/services/KRMusicSave.h"

namespace KR {

using engine::AudioSource;
using engine::GameObject;

void KRAudioManager::Awake() {
    m_isInstance = false;
    if (!instance) {
        instance = this;
        m_isInstance = true;
        // The root object is kept rather than this one, so the hierarchy the manager sits in stays
        // whole across scene loads.
        GameObject::DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
        // The callback captures nothing and looks up the instance when the dump is taken, so
        // without a manager it reports an empty list of plays.
        engine::StateDump::AddSection("audio", [] {
            nlohmann::ordered_json played = nlohmann::ordered_json::object();
            if (instance) {
                for (const auto& [name, count] : instance->m_playedCounts)
                    played[name] = count;
            }
            return nlohmann::ordered_json{{"soundOn", KRMusicSave::SoundIsOn}, {"played", played}};
        });
    } else if (instance.Get() != this) {
        GameObject::Destroy(GetGameObject());
    }
}

void KRAudioManager::Start() {
    instance = this;
    m_isInstance = true;
    // Clearing first means the ring holds exactly SOURCE_COUNT sources, whatever it held before.
    m_audioSources.clear();
    for (int i = 0; i < SOURCE_COUNT; ++i) {
        AudioSource* source = GetGameObject()->AddComponent<AudioSource>();
        source->playOnAwake = false;
        m_audioSources.emplace_back(source);
    }
    m_playingAudios.clear();
}

void KRAudioManager::Update() {
    // Walks backwards, because erasing an element shifts the later ones down and a forward walk
    // would skip the next entry.
    for (int i = static_cast<int>(m_playingAudios.size()) - 1; i >= 0; --i) {
        AudioSource* source =
            sounds[static_cast<size_t>(m_playingAudios[static_cast<size_t>(i)])].source.Get();
        if (!source || !source->IsPlaying())
            m_playingAudios.erase(m_playingAudios.begin() + i);
    }
}

// Only a component whose m_isInstance flag is set stops the loops and removes the dump section;
// one without it leaves the shared state alone.
void KRAudioManager::OnDestroy() {
    // The reference to this manager already reads as none here.
    if (!m_isInstance)
        return;
    StopLoops();
    instance = nullptr;
    m_isInstance = false;
    engine::StateDump::RemoveSection("audio");
}

SoundDesc* KRAudioManager::PlayInternal(const std::string& sound, float factor, float delay, bool loop) {
    if (!KRMusicSave::SoundIsOn)
        return nullptr;
    auto found =
        std::find_if(sounds.begin(), sounds.end(), [&](const SoundDesc& d) { return d.name == sound; });
    if (found == sounds.end())
        return nullptr;
    // The ring exists from the first frame on; a request before it is dropped.
    if (m_audioSources.empty())
        return nullptr;
    const auto count = static_cast<int32_t>(m_audioSources.size());
    // The count of plays modulo the ring size picks the source: with ten sources, plays 0 to 9 use
    // each once and play 10 takes source 0 again, even if that is still sounding.
    found->source = m_audioSources[static_cast<size_t>(m_audioSourceIndex % count)];
    // Restarting at 0 after the largest value avoids signed overflow, which would be undefined and
    // could give a negative index.
    m_audioSourceIndex =
        m_audioSourceIndex == std::numeric_limits<int32_t>::max() ? 0 : m_audioSourceIndex + 1;
    found->Play(VolumeFactor() * factor, delay, loop);
    ++m_playedCounts[sound];
    int index = static_cast<int>(found - sounds.begin());
    if (loop)
        m_loopAudios.push_back(index);
    // The pointer goes into the sound list itself, so it holds only while that list is not
    // resized.
    return &*found;
}

void KRAudioManager::Play(const std::string& sound, float factor, float delay, bool loop) {
    if (!KRMusicSave::SoundIsOn || !instance)
        return;
    instance->PlayInternal(sound, factor, delay, loop);
}

void KRAudioManager::PlayAndSave(const std::string& sound, float factor, float delay, bool loop) {
    if (!KRMusicSave::SoundIsOn || !instance)
        return;
    KRAudioManager& m = *instance;
    SoundDesc* entry = m.PlayInternal(sound, factor, delay, loop);
    if (!entry)
        return;
    // Pointer distance from the start of the list turns the entry back into its position, and the
    // search below keeps each position in the remembered list at most once.
    int index = static_cast<int>(entry - m.sounds.data());
    if (std::find(m.m_playingAudios.begin(), m.m_playingAudios.end(), index) == m.m_playingAudios.end())
        m.m_playingAudios.push_back(index);
}

void KRAudioManager::PlayRandom(const std::string& sound, int count, float factor, float delay, bool loop) {
    if (!KRMusicSave::SoundIsOn || !instance)
        return;
    // A count of 0 would make the modulo below divide by zero, so such a request is logged and
    // dropped.
    if (count < 1) {
        engine::Log::Warning(fmt::format("PlayRandom of \"{}\" with {} variants is dropped", sound, count));
        return;
    }
    // The remainder plus one lies between 1 and count: a roll of 7 with 3 variants gives 7 % 3 + 1
    // = 2, and the name ends in "02".
    int n = engine::Random::Range(0, 1000000) % count + 1;
    instance->PlayInternal(fmt::format("{}{:02d}", sound, n), factor, delay, loop);
}

std::string KRAudioManager::Random(const std::string& sound, int count) {
    return fmt::format("{}{}", sound, engine::Random::Range(0, count) + 1);
}

void KRAudioManager::ButtonClicked() {
    Play("click", 1.0f, 0.0f, false);
}

void KRAudioManager::StopSource(SoundDesc& entry) {
    if (AudioSource* source = entry.source.Get())
        source->Stop();
}

void KRAudioManager::StopLoopSound(const std::string& s) {
    if (!instance)
        return;
    KRAudioManager& m = *instance;
    auto it = std::find_if(m.m_loopAudios.begin(), m.m_loopAudios.end(),
                           [&](int i) { return m.sounds[static_cast<size_t>(i)].name == s; });
    if (it == m.m_loopAudios.end())
        return;
    StopSource(m.sounds[static_cast<size_t>(*it)]);
    // Only this one entry goes; if the same sound was looped twice, the other entry stays listed.
    m.m_loopAudios.erase(it);
}

void KRAudioManager::StopSound(const std::string& s, bool isContains) {
    if (!instance)
        return;
    KRAudioManager& m = *instance;
    auto matches = [&](int i) {
        const std::string& name = m.sounds[static_cast<size_t>(i)].name;
        return name == s || (isContains && name.find(s) != std::string::npos);
    };
    // The list order sets the priority: a match among the remembered sounds ends the search before
    // the loops are looked at.
    for (std::vector<int>* list : {&m.m_playingAudios, &m.m_loopAudios}) {
        auto it = std::find_if(list->begin(), list->end(), matches);
        if (it == list->end())
            continue;
        StopSource(m.sounds[static_cast<size_t>(*it)]);
        list->erase(it);
        return;
    }
}

void KRAudioManager::StopAllSounds() {
    if (instance)
        instance->StopLoops();
}

void KRAudioManager::StopLoops() {
    for (int i : m_loopAudios)
        StopSource(sounds[static_cast<size_t>(i)]);
    m_loopAudios.clear();
}

}  // namespace KR
