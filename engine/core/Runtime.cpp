#include "engine/core/Runtime.h"

#include <algorithm>
#include <utility>

namespace engine {

bool RuntimeSlots::Empty() const {
    return std::none_of(m_slots.begin(), m_slots.end(), [](const auto& slot) { return slot != nullptr; });
}

void RuntimeSlots::TearDown() {
    // A destructor may reach a slot that is gone already and make it again: a further pass takes it.
    while (!Empty()) {
        for (size_t i = m_slots.size(); i-- > 0;) {
            // Out of its slot first: while it goes, its own subsystem finds none (or makes a fresh one).
            std::unique_ptr<Base> going = std::move(m_slots[i]);
        }
    }
}

void Runtime::RunState::TearDown() {
    // The layers above first (their state uses the engine's), then the engine's own.
    while (!Empty()) {
        m_types.TearDown();
        m_engine.TearDown();
    }
}

struct Runtime::Storage {
    RuntimeSlots process{static_cast<size_t>(ProcessSlot::Count)};
    std::unique_ptr<RunState> run;
    size_t types = 0;

    // At exit: the run first, then the process state, so nothing of a run outlives its devices.
    void Close() {
        while (!process.Empty() || (run && !run->Empty())) {
            if (run)
                run->TearDown();
            process.TearDown();
        }
    }
};

Runtime::Storage& Runtime::Store() {
    // Never freed itself: a destructor that runs after the close at exit still finds a home.
    static Storage* storage = new Storage;
    static struct Closer {
        ~Closer() { storage->Close(); }
    } closer;
    return *storage;
}

Runtime::RunState& Runtime::MakeRun() {
    Storage& store = Store();
    if (!store.run)
        store.run = std::make_unique<RunState>();
    s_run = store.run.get();
    return *s_run;
}

RuntimeSlots& Runtime::ProcessSlots() {
    s_process = &Store().process;
    return *s_process;
}

size_t Runtime::NextTypeIndex() {
    return Store().types++;
}

void Runtime::StartNewRun() {
    Storage& store = Store();
    if (store.run)
        store.run->TearDown();
    std::unique_ptr<RunState> old = std::exchange(store.run, std::make_unique<RunState>());
    s_run = store.run.get();
}

}  // namespace engine
