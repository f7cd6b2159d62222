// Durable single-key writes per second on a real store file: each SetInt is its own committed
// transaction in WAL mode (synchronous=NORMAL). Rates are per second of wall time, the disk included.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;

// Opens the store in a fresh temporary directory for one benchmark run and removes it afterwards.
class TemporaryStore {
  public:
    TemporaryStore() {
        engine::Log::SetEchoToStderr(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "potwise-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_dir = pattern;
        m_open = !m_dir.empty() && KeyValueStore::Open(m_dir);
    }
    ~TemporaryStore() {
        KeyValueStore::Close();
        std::error_code ec;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
    }
    bool IsOpen() const { return m_open; }

  private:
    std::filesystem::path m_dir;
    bool m_open = false;
};

void BM_SetIntDistinctKeys(benchmark::State& state) {
    TemporaryStore store;
    if (!store.IsOpen()) {
        state.SkipWithError("the store could not be opened");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        KeyValueStore::SetInt(fmt::format("SPECIAL_LEVEL_{}", i), i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntDistinctKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SetIntSameKey(benchmark::State& state) {
    TemporaryStore store;
    if (!store.IsOpen()) {
        state.SkipWithError("the store could not be opened");
        return;
    }
    int i = 0;
    for (auto _ : state)
        KeyValueStore::SetInt("COINS_NUMBER", i++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntSameKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
