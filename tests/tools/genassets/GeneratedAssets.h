#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Runs the real generator binary and reads back what it wrote.
namespace genassets_test {

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what the tool printed on standard error
};

// Runs potwise-genassets with the given arguments (already quoted).
RunResult RunGenerator(const std::string& args);

// A folder filled by one run of the generator, made once per test process and removed at its end.
const std::filesystem::path& GeneratedDir();

// A fresh, empty temporary folder for a test of its own.
std::filesystem::path FreshDir(const std::string& name);

struct Picture {
    int width = 0, height = 0, channels = 0;  // channels as stored in the file
    std::vector<uint8_t> rgba;                // always 4 per pixel
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};
// Decodes a PNG; an empty picture (width 0) when the file is missing or broken.
Picture LoadPng(const std::filesystem::path& file);

struct Sound {
    int format = 0, channels = 0, sampleRate = 0, bits = 0;
    std::vector<float> samples;  // -1..1
    float Seconds() const { return sampleRate ? float(samples.size()) / float(sampleRate) : 0.0f; }
};
// Reads a WAV file's format chunk and 16-bit samples; format 0 when it is not a readable WAV.
Sound LoadWav(const std::filesystem::path& file);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);

}  // namespace genassets_test
