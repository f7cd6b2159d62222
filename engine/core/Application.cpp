/*
 * Keeps the application's settings and events in two records fetched from Runtime: one for the
 * process, one for the current run. The setters and getters work straight on those records, so
 * data path, reachability, opener and pause listeners outlast a run, while frame rate,
 * multi-touch, opened addresses and the quit request do not. Quitting is only a flag here, which
 * stays up until ResetQuit or a new run.
 */
#include "engine/core/Application.h"

#include <map>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// What the machine and the backend give the program: it outlives every run.
struct AppProcess {
    // Used until SetPersistentDataPath replaces it; the folder is not created here.
    std::filesystem::path dataPath = std::filesystem::temp_directory_path() / "potwise3d";
    Application::Reachability reachability = Application::Reachability::ViaLocalArea;
    std::function<void(const std::string&)> opener;
    std::map<int, std::function<void(bool)>> pauseListeners;
    int nextListener = 1;
    bool paused = false;
};

// What a run asked of the application: each run starts from the defaults.
struct AppRun {
    int targetFrameRate = 60;
    bool multiTouch = true;
    std::vector<std::string> opened;
    bool quit = false;
};

AppProcess& Process() {
    return Runtime::Process<AppProcess>(Runtime::ProcessSlot::Application);
}

AppRun& State() {
    return Runtime::Run<AppRun>(Runtime::RunSlot::Application);
}

}  // namespace

const std::filesystem::path& Application::PersistentDataPath() {
    return Process().dataPath;
}
void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    Process().dataPath = path;
}
int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
bool Application::MultiTouchEnabled() {
    return State().multiTouch;
}
void Application::SetMultiTouchEnabled(bool enabled) {
    State().multiTouch = enabled;
}
Application::Reachability Application::InternetReachability() {
    return Process().reachability;
}
void Application::SetInternetReachability(Reachability reachability) {
    Process().reachability = reachability;
}

void Application::OpenURL(std::string_view url) {
    // Recorded before the opener runs, so the list already holds the address if the opener looks
    // at it.
    State().opened.emplace_back(url);
    // Calling an empty std::function throws, hence the test.
    if (Process().opener)
        Process().opener(std::string(url));
}

const std::vector<std::string>& Application::OpenedUrls() {
    return State().opened;
}
void Application::ClearOpenedUrls() {
    State().opened.clear();
}
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    Process().opener = std::move(opener);
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
    // The counter only goes up, so removing a listener does not free its id for a later one.
    int id = Process().nextListener++;
    Process().pauseListeners.emplace(id, std::move(listener));
    return id;
}

void Application::RemovePauseListener(int id) {
    Process().pauseListeners.erase(id);
}

void Application::NotifyPause(bool paused) {
    // Listeners hear changes only. As the state starts as not paused, a first report of false
    // reaches nobody.
    if (Process().paused == paused)
        return;
    // Set before the calls, so a listener that asks IsPaused gets the new state.
    Process().paused = paused;
    // Iterates a copy because a listener may add or remove listeners. One removed during the round
    // is still called in it, and one added waits for the next change.
    auto listeners = Process().pauseListeners;
    for (auto& [id, listener] : listeners)
        listener(paused);
}

bool Application::IsPaused() {
    return Process().paused;
}
void Application::Quit() {
    State().quit = true;
}
bool Application::QuitRequested() {
    return State().quit;
}
void Application::ResetQuit() {
    State().quit = false;
}

}  // namespace engine
