#pragma once

#include <filesystem>
#include <vector>

namespace genassets {

// Writes mono 16-bit PCM WAV. Samples are -1..1 and clamped; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

}  // namespace genassets
