/*
 * Starts the asset generator through the shell and decodes the PNG and WAV files it leaves, so
 * tests can compare plain numbers. Temporary output lives under one folder per process, which
 * TempRoot creates on first use. GeneratedDir picks the shared set of assets once, either the
 * prepared fixture or a run of its own, and the loaders then read from it. The loaders report
 * failure through empty results rather than exceptions or test failures.
 */
#include "GeneratedAssets.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

// Static, so this copy cannot clash with any other in the linked layers.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#include "tests/support/TempDir.h"

namespace genassets_test {

namespace fs = std::filesystem;

namespace {

// One private folder for the whole test process, removed when it ends.
fs::path TempRoot() {
    static const testsupport::TempDir root;
    return root.Path();
}

}  // namespace

RunResult RunGenerator(const std::string& args) {
    fs::path tool = fs::path(POTWISE_BIN_DIR) / "potwise-genassets";
    // A missing binary is recorded as a test failure, and the default exit code of -1 lets the
    // caller's own check fail as well.
    if (!fs::exists(tool)) {
        ADD_FAILURE() << "build the potwise-genassets target first: " << tool;
        return {};
    }
    fs::create_directories(TempRoot());
    fs::path errFile = TempRoot() / "stderr.txt";
    // Each run overwrites the same stderr file, so its text is read into the result before
    // returning. Standard output is dropped.
    std::string command = "'" + tool.string() + "' " + args + " > /dev/null 2> '" + errFile.string() + "'";
    int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    result.errors = text.str();
    return result;
}

// Only clears the path and does not create it: a caller that writes there itself makes the folder
// first, while the generator makes its own output folder.
fs::path FreshDir(const std::string& name) {
    fs::path dir = TempRoot() / name;
    fs::remove_all(dir);
    return dir;
}

const fs::path& GeneratedDir() {
    static const fs::path dir = [] {
        // Under CTest the fixture has made it once for every test process.
        const fs::path made = fs::path(POTWISE_FIXTURE_DIR) / "genassets";
        // The Textures subfolder, not just the fixture folder, decides whether the prepared set is
        // used.
        if (fs::exists(made / "Textures"))
            return made;
        fs::path d = FreshDir("out");
        RunResult r = RunGenerator("--quiet --out '" + d.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        return d;
    }();
    return dir;
}

Picture LoadPng(const fs::path& file) {
    Picture p;
    int w = 0, h = 0, n = 0;
    // Asking for four channels fills alpha with 255 for RGB files, while n still tells how many
    // the file has.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data)
        return p;
    p.width = w;
    p.height = h;
    p.channels = n;
    p.rgba.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return p;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

namespace {

// WAV numbers are little-endian: bytes 44 AC 00 00 in hex give 44100. Callers check the range
// first.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

}  // namespace

Sound LoadWav(const fs::path& file) {
    Sound s;
    std::vector<uint8_t> b = ReadBytes(file);
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return s;
    }
    // Walk the chunks: "fmt " gives the format, "data" the samples.
    Sound found;
    // Results gather in found, so a chunk running past the end returns the untouched s instead of
    // half a sound. The data chunk counts only after a 16-bit format chunk.
    bool haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (body + size > b.size())
            return s;
        if (id == "fmt " && size >= 16) {
            found.format = U16(b, body);
            found.channels = U16(b, body + 2);
            found.sampleRate = int(U32(b, body + 4));
            found.bits = U16(b, body + 14);
        } else if (id == "data" && found.bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2)
                found.samples.push_back(float(int16_t(U16(b, body + i))) / 32767.0f);
            haveData = true;
        }
        // Chunks are padded to even length, so a 5-byte body advances by 6.
        at = body + size + (size & 1);
    }
    return haveData ? found : s;
}

}  // namespace genassets_test
