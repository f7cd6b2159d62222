#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <sched.h>

#include "app/AppServices.h"
#include "app/LevelLaunch.h"
#include "app/Scenes.h"
#include "app/Screenshots.h"
#include "app/WindowBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/render/FramePresenter.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/TapTarget.h"
#include "game/level/LevelBot.h"

namespace app {
namespace {

constexpr int kDefaultHeadlessFrames = 600;

// Mesa's software rasterizer starts one thread per core of the machine unless LP_NUM_THREADS says
// otherwise; the game starts one per core it may run on. With one more (as it once did) the surplus
// thread waits for a time slice at the end of every frame: two pinned cores, the play scene in a
// window, FIX 8-12 ms median at two threads against 15-19 at three, FIRE and SPRAY lower or level,
// the 99th percentile mixed. An explicit setting in the environment is left alone.
void ChooseRasterizerThreads() {
    if (const char* set = std::getenv("LP_NUM_THREADS"); set && *set)
        return;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int count = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    if (count <= 0)
        count = static_cast<int>(std::thread::hardware_concurrency());
    const int threads = std::clamp(count, 1, 16);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<engine::Backend> StartHeadless(engine::BackendConfig config) {
    config.headless = true;
    auto backend = std::make_unique<engine::HeadlessBackend>();
    if (!backend->Init(config))
        return nullptr;
    return backend;
}

// A window when there is a display (and it can be made), otherwise headless; started with config.
std::unique_ptr<engine::Backend> StartBackend(const RunOptions& o, engine::BackendConfig config,
                                              bool& headless) {
    headless = o.headless || !HasDisplay();
    if (!headless) {
        config.headless = false;
        if (auto window = MakeWindowBackend(); window && window->Init(config))
            return window;
        std::fprintf(stderr, "No window could be made here; running headless.\n");
        headless = true;
    }
    return StartHeadless(config);
}

bool OpenDataDirectory(const RunOptions& o, const engine::Backend& backend) {
    std::filesystem::path dir =
        o.dataDir.empty() ? backend.DefaultDataDirectory() : std::filesystem::path(o.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    engine::Application::SetPersistentDataPath(dir);
    if (!engine::KeyValueStore::Open(dir)) {
        std::fprintf(stderr, "The store in %s could not be opened; progress is kept in memory only.\n",
                     dir.string().c_str());
    }
    return true;
}

bool UntilReached(const RunOptions& o) {
    if (o.until.empty())
        return false;
    return engine::SceneManager::GetSceneByName(o.until.substr(6)) != nullptr;
}

// "none", "shots" or "every": what the run draws.
std::string RenderMode(const RunOptions& o, bool headless) {
    if (!o.render.empty())
        return o.render;
    return headless ? "shots" : "every";
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void PrintSummary(const RunOptions& o, bool headless, int frames, double seconds,
                  const std::vector<std::string>& shots, const std::vector<double>& drawn, bool dumped) {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    std::printf("Potwise 3D %s run: %d frames, %.2f s of game time, %.2f s of real time\n",
                headless ? "headless" : "window", frames, engine::Time::TimeSinceStartAsDouble(), seconds);
    std::printf("  scene: %s; live objects: %d\n", active ? active->Name().c_str() : "(none)",
                engine::World::LiveObjectCount());
    std::printf("  data directory: %s\n", engine::Application::PersistentDataPath().string().c_str());
    if (drawn.empty()) {
        std::printf("  drawn frames: none\n");
    } else {
        std::printf("  drawn frames: %zu, %.2f ms median, %.2f ms p99, %.2f ms max\n", drawn.size(),
                    Percentile(drawn, 0.5), Percentile(drawn, 0.99), Percentile(drawn, 1.0));
    }
    for (const std::string& shot : shots)
        std::printf("  screenshot: %s\n", shot.c_str());
    if (!o.dumpState.empty() && dumped)
        std::printf("  state: %s\n", o.dumpState.c_str());
}

// 1. The run's scenes (which declare the settings they read) and its settings; false, said on
//    stderr, when an override is unknown or does not fit its setting.
bool ApplySettings(const RunOptions& o) {
    RegisterAllScenes();
    engine::Settings::Declare("autoplay", {engine::SettingRule::Kind::Switch, 0, 1, {}});
    for (const auto& [key, value] : o.settings) {
        std::string error;
        if (!engine::Settings::Check(key, value, error)) {
            std::fprintf(stderr, "--set %s=%s: %s\n", key.c_str(), value.c_str(), error.c_str());
            return false;
        }
        engine::Settings::Override(key, value);
    }
    if (o.autoplay)
        engine::Settings::Override("autoplay", "1");
    return true;
}

// What a run draws ("none", "shots" or "every") and where: a window or headless.
struct Drawing {
    std::unique_ptr<engine::Backend> backend;
    bool headless = true;
    std::string render;
};

// 2. Window or headless; headless pixels when frames are read back, or every frame is drawn.
Drawing StartDrawing(const RunOptions& o) {
    ChooseRasterizerThreads();
    Drawing d;
    d.headless = o.headless || !HasDisplay();
    d.render = RenderMode(o, d.headless);
    engine::BackendConfig config;
    config.wantPixels = d.render == "every" || (d.render == "shots" && !o.screenshots.empty());
    if (d.render == "none") {
        d.headless = true;
        config.wantPixels = false;
    }
    d.backend = d.render == "none" ? StartHeadless(config) : StartBackend(o, config, d.headless);
    return d;
}

// The backend made its context; the graphics device and the render pipeline are set up on it once.
bool SetUpGraphics(engine::Backend& backend) {
    if (!backend.HasGraphics())
        return true;
    if (!engine::SetUpGraphicsDevice(backend)) {
        std::fprintf(stderr, "The graphics device could not be set up on the %s backend.\n",
                     backend.Name().c_str());
        engine::GraphicsDevice::Shutdown();
        backend.Shutdown();
        return false;
    }
    engine::Log::System(engine::LogLevel::Info, std::string("GL: ") + engine::GraphicsDevice::RendererName());
    backend.SetResizeHandler([](int w, int h) { engine::GraphicsDevice::Resize(w, h); });
    engine::RenderPipeline::Install();
    return true;
}

// 4. The first scene must be one the run knows; false, with the known ones listed, when it is not.
bool FirstSceneKnown(const std::string& first) {
    if (engine::SceneManager::IsRegistered(first))
        return true;
    std::fprintf(stderr, "Unknown scene '%s'. Known scenes:", first.c_str());
    for (const auto& name : engine::SceneManager::RegisteredNames())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return false;
}

bool LoadInputScript(const RunOptions& o, engine::InputScript& script) {
    if (!o.inputFile.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputFile, o.dt, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
    }
    script.SetTapResolver(engine::ui::FindTapPoint);
    return true;
}

// Headless with "shots", only the frames that are read back are drawn.
void DrawOnlyShotFrames(const RunOptions& o, const int& frame) {
    std::set<int> shotFrames;
    for (const auto& [at, file] : o.screenshots)
        shotFrames.insert(at);
    engine::RenderPipeline::SetFrameFilter([shotFrames, &frame] { return shotFrames.count(frame) > 0; });
}

// 5. The frames, until the count, the --until scene, a quit or a failed input line; the real time
//    they took in seconds. A window steps by the time that passed, headless by the fixed frame time.
double RunFrames(const RunOptions& o, const Drawing& d, engine::InputScript& script, Screenshots& screenshots,
                 int& frame, bool& scriptFailed) {
    const int frames = o.frames >= 0 ? o.frames : (d.headless ? kDefaultHeadlessFrames : -1);
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while ((frames < 0 || frame < frames) && !engine::Application::QuitRequested()) {
        if (!d.backend->PumpEvents())
            break;
        ++frame;
        std::string scriptError;
        if (!script.Feed(frame, scriptError)) {
            std::fprintf(stderr, "%s; the run stops at frame %d\n", scriptError.c_str(), frame);
            scriptFailed = true;
            break;
        }
        screenshots.BeforeFrame(frame);
        double dt = o.dt;
        if (!d.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine::Engine::Step(dt);
        // A window's frame is shown by the graphics device just before the next one draws (or
        // before the pacing sleeps); there is nothing else to present.
        if (!d.headless)
            PaceFrame(last);
        if (UntilReached(o))
            break;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 6. What happened: the state dump and the summary; then everything the run opened is closed.
//    Returns the exit code.
int Finish(const RunOptions& o, Drawing& d, const Screenshots& screenshots, int frames, double seconds,
           bool scriptFailed) {
    bool dumped = true;
    if (!o.dumpState.empty()) {
        dumped = engine::StateDump::WriteFile(o.dumpState);
        if (!dumped)
            std::fprintf(stderr, "The state could not be written to %s.\n", o.dumpState.c_str());
    }
    engine::GraphicsDevice::PresentPending();
    PrintSummary(o, d.headless, frames, seconds, screenshots.Written(),
                 engine::RenderPipeline::TakeFrameTimes(), dumped);
    engine::RenderPipeline::SetFrameFilter(nullptr);
    engine::Engine::Reset(o.seed);
    engine::KeyValueStore::Close();
    engine::AudioDevice::Close();  // the boot's jingle opened it
    engine::GraphicsDevice::Shutdown();
    d.backend->Shutdown();
    if (scriptFailed)
        return 2;
    return screenshots.AllWritten() && dumped ? 0 : 1;
}

}  // namespace

int Run(const RunOptions& o) {
    // 1. A fresh world with the run's seed, its scenes and settings.
    engine::Engine::Reset(o.seed);
    if (!ApplySettings(o))
        return 2;

    // 2. Window or headless, and the graphics on it.
    Drawing d = StartDrawing(o);
    if (!d.backend) {
        std::fprintf(stderr, "The headless backend could not start.\n");
        return 1;
    }
    if (!SetUpGraphics(*d.backend))
        return 1;
    engine::Backend* raw = d.backend.get();
    engine::Application::SetUrlOpener([raw](const std::string& url) { raw->OpenURL(url); });

    // 3. The persistent data: the store opens before any scene reads it.
    OpenDataDirectory(o, *d.backend);
    StartServices(o, d.headless);

    // 4. The first scene, the input script, the screenshots and the bot.
    const std::string first = o.scene.empty() ? FirstSceneName() : o.scene;
    engine::InputScript script;
    if (!FirstSceneKnown(first) || !LoadInputScript(o, script))
        return 2;
    Screenshots screenshots(o.screenshots, d.backend->HasGraphics());
    int frame = 0;
    if (d.render == "shots" && d.headless)
        DrawOnlyShotFrames(o, frame);
    LevelLaunch launch(o);
    std::unique_ptr<Potwise::LevelBot> bot;
    if (o.autoplay)
        bot = std::make_unique<Potwise::LevelBot>(o.bot);
    launch.BeforeFirstScene(first);
    engine::SceneManager::LoadSceneNow(first);

    // 5. The frames.
    bool scriptFailed = false;
    const double seconds = RunFrames(o, d, script, screenshots, frame, scriptFailed);
    if (bot)
        std::printf("  bot: %d levels won, %d lost, %d of them special\n", bot->Wins(), bot->Losses(),
                    bot->SpecialWins());
    bot.reset();

    // 6. What happened.
    return Finish(o, d, screenshots, frame, seconds, scriptFailed);
}

}  // namespace app
