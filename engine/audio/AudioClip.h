#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: 16-bit samples, mono or stereo. Loaded by asset name without extension
// ("Sounds/click" → Sounds/click.wav or Sounds/click.ogg); the device buffer is made when first played.
class AudioClip {
  public:
    // Cached by name. None, with a logged refusal, when no file is found or it cannot be decoded.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    // Decodes one file (WAV, OGG or anything else the decoder reads).
    static std::shared_ptr<AudioClip> FromFile(const std::string& name, const std::string& path);
    // Made from samples (interleaved when stereo); none for other channel counts or an empty clip.
    static std::shared_ptr<AudioClip> FromSamples(const std::string& name, int channels, int frequency,
                                                  std::vector<int16_t> samples);
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int Frequency() const { return m_frequency; }
    int SampleFrames() const { return static_cast<int>(m_samples.size()) / m_channels; }
    // Seconds at pitch 1.
    float Length() const { return float(SampleFrames()) / float(m_frequency); }
    const std::vector<int16_t>& Samples() const { return m_samples; }

    // The device buffer holding the samples (made on first use); 0 when there is no output.
    unsigned int Buffer();

  private:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);

    std::string m_name;
    int m_channels;
    int m_frequency;
    std::vector<int16_t> m_samples;
    unsigned int m_buffer = 0;
    int m_bufferGeneration = -1;
};

}  // namespace engine
