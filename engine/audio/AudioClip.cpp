/*
 * Decodes sound files with libsndfile into 16-bit clips and hands their samples to OpenAL on
 * demand. Load looks in a cache by name, then for a file, which FromFile decodes and FromSamples
 * checks before a clip exists. Buffer uploads the samples when first asked and ties the result to
 * the device generation, so a clip can outlive an output device and upload again to the next.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <sndfile.h>

#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"

namespace engine {
namespace {

// A local static exists from its first use, whatever order the program's other statics are set up
// in. The cache shares ownership, so a clip stays loaded until ClearCache even when nobody else
// holds it.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

// Resources::Load<AudioClip>("Sounds/click") finds clips too.
[[maybe_unused]] const bool kLoaderRegistered = [] {
    Resources::RegisterLoader<AudioClip>([](const std::string& name) { return AudioClip::Load(name); });
    return true;
}();

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : m_name(std::move(name)), m_channels(channels), m_frequency(frequency), m_samples(std::move(samples)) {}

// A buffer number means something only to the device it was made on. After a reopening the same
// number may belong to another clip, so it is deleted only while the generation still matches.
AudioClip::~AudioClip() {
    if (m_buffer && m_bufferGeneration == AudioDevice::Generation())
        alDeleteBuffers(1, &m_buffer);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    // The first file found decides the result. Failures are not cached, so a later Load looks
    // again.
    for (const char* extension : {".wav", ".ogg"}) {
        if (auto path = AssetPaths::Find(name + extension)) {
            auto clip = FromFile(name, path->string());
            if (clip)
                cache[name] = clip;
            return clip;
        }
    }
    Log::System(LogLevel::Warning, "Audio clip \"" + name + "\" was not found");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& name, const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        Log::System(LogLevel::Error,
                    "Audio clip \"" + name + "\" cannot be decoded: " + sf_strerror(nullptr));
        return nullptr;
    }
    std::vector<int16_t> samples;
    if (info.channels > 0 && info.frames > 0) {
        samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
        sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
        // The read counts frames, not single values: if 900 of 1000 stereo frames arrive, 1800
        // values are kept.
        samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    }
    sf_close(file);
    auto clip = FromSamples(name, info.channels, info.samplerate, std::move(samples));
    if (!clip)
        Log::System(LogLevel::Error, "Audio clip \"" + name + "\" is empty or not mono or stereo");
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, int channels, int frequency,
                                                  std::vector<int16_t> samples) {
    if ((channels != 1 && channels != 2) || frequency <= 0 || samples.size() < size_t(channels))
        return nullptr;
    // Drops an incomplete last frame: 5 stereo values become 4, which is two frames.
    samples.resize(samples.size() - samples.size() % size_t(channels));
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<AudioClip>(new AudioClip(name, channels, frequency, std::move(samples)));
}

void AudioClip::ClearCache() {
    Cache().clear();
}

unsigned int AudioClip::Buffer() {
    if (!AudioDevice::EnsureOpen())
        return 0;
    if (m_buffer && m_bufferGeneration == AudioDevice::Generation())
        return m_buffer;
    // Clears any error left by earlier calls, so that the check below sees only this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_samples.data(),
                 static_cast<ALsizei>(m_samples.size() * sizeof(int16_t)), m_frequency);
    if (alGetError() != AL_NO_ERROR) {
        Log::System(LogLevel::Error, "Audio clip \"" + m_name + "\" could not be handed to the output");
        if (buffer)
            alDeleteBuffers(1, &buffer);
        return 0;
    }
    m_buffer = buffer;
    m_bufferGeneration = AudioDevice::Generation();
    return m_buffer;
}

}  // namespace engine
