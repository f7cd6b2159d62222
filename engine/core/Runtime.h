#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Numbered slots of state, each made on first use and torn down in reverse of the numbering (a
// slot made again while the others go is torn down after them). A slot holds one type: the file
// that owns it is the only one that reads it.
class RuntimeSlots {
  public:
    explicit RuntimeSlots(size_t count) : m_slots(count) {}
    RuntimeSlots(const RuntimeSlots&) = delete;
    RuntimeSlots& operator=(const RuntimeSlots&) = delete;
    ~RuntimeSlots() { TearDown(); }

    template <class S>
    S& Get(size_t index) {
        if (index >= m_slots.size())
            m_slots.resize(index + 1);
        if (!m_slots[index])
            m_slots[index] = std::make_unique<Holder<S>>();
        return static_cast<Holder<S>&>(*m_slots[index]).value;
    }

    template <class S>
    S* Find(size_t index) {
        if (index >= m_slots.size() || !m_slots[index])
            return nullptr;
        return &static_cast<Holder<S>&>(*m_slots[index]).value;
    }

    bool Empty() const;
    void TearDown();

  private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class S>
    struct Holder : Base {
        S value{};
    };
    std::vector<std::unique_ptr<Base>> m_slots;
};

// The one home of the engine's run-time state. Every subsystem keeps its state in a slot here:
//   - a run slot belongs to the current run: Engine::Reset tears the run down (in reverse of the
//     order below, so the world's objects go before the routines, scenes, input and time they use)
//     and starts a fresh one;
//   - a process slot lives as long as the program: contexts and devices, the open store, the log,
//     the settings, registrations and hooks made once.
// Layers above the engine keep per-run state of their own here too, one per type (RunOf); it goes
// before the engine's run slots. The process slots go after every run, at exit, so resources are
// freed before the devices they live on.
//
// The engine owns it: the first run is made on first use, and only Engine::Reset replaces it.
class Runtime {
  public:
    // In the order a run sets them up.
    enum class RunSlot : size_t {
        Random,
        Time,
        Input,
        Application,
        Engine,
        Ambient,
        Capture,
        SceneRequests,
        Routines,
        World,
        Count
    };
    enum class ProcessSlot : size_t {
        Log,
        Settings,
        Application,
        Screen,
        Engine,
        Egl,
        GraphicsDevice,
        QuadDrawer,
        EdgeMarks,
        KeptBackdrop,
        KeptScenery,
        AudioDevice,
        Store,
        Resources,
        Scenes,
        Pipeline,
        Capture,
        Count
    };

    // The current run's state in slot, made on first use.
    template <class S>
    static S& Run(RunSlot slot) {
        return CurrentRun().m_engine.Get<S>(static_cast<size_t>(slot));
    }
    // The current run's state in slot, or none while this run has not made it.
    template <class S>
    static S* FindRun(RunSlot slot) {
        return CurrentRun().m_engine.Find<S>(static_cast<size_t>(slot));
    }
    // The program's state in slot, made on first use; it outlives every reset.
    template <class S>
    static S& Process(ProcessSlot slot) {
        RuntimeSlots* process = s_process ? s_process : &ProcessSlots();
        return process->Get<S>(static_cast<size_t>(slot));
    }
    // The current run's state of type S (a layer above the engine: a singleton's instance and
    // flags), made on first use.
    template <class S>
    static S& RunOf() {
        static const size_t index = NextTypeIndex();
        return CurrentRun().m_types.Get<S>(index);
    }

  private:
    friend class Engine;
    struct RunState {
        RuntimeSlots m_engine{static_cast<size_t>(RunSlot::Count)};
        RuntimeSlots m_types{0};  // numbered in the order their types were first used
        ~RunState() { TearDown(); }
        bool Empty() const { return m_engine.Empty() && m_types.Empty(); }
        void TearDown();
    };
    struct Storage;

    // Engine::Reset: the current run is torn down while it is still the current one (what its
    // states' destructors reach is their own run), then a fresh run takes its place.
    static void StartNewRun();

    static Storage& Store();
    // Every subsystem reads its state through these on every call: the current run and the process
    // slots are kept at hand, made on first use.
    static RunState& CurrentRun() { return s_run ? *s_run : MakeRun(); }
    static RunState& MakeRun();
    static RuntimeSlots& ProcessSlots();
    static size_t NextTypeIndex();

    static inline RunState* s_run = nullptr;
    static inline RuntimeSlots* s_process = nullptr;
};

}  // namespace engine
