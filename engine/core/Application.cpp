#include "engine/core/Application.h"

#include <map>

namespace engine {
namespace {

struct AppState {
    std::filesystem::path dataPath = std::filesystem::temp_directory_path() / "potwise3d";
    int targetFrameRate = 60;
    bool multiTouch = true;
    Application::Reachability reachability = Application::Reachability::ViaLocalArea;
    std::vector<std::string> opened;
    std::function<void(const std::string&)> opener;
    std::map<int, std::function<void(bool)>> pauseListeners;
    int nextListener = 1;
    bool paused = false;
    bool quit = false;
};

AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

const std::filesystem::path& Application::PersistentDataPath() {
    return State().dataPath;
}
void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    State().dataPath = path;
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
    return State().reachability;
}
void Application::SetInternetReachability(Reachability reachability) {
    State().reachability = reachability;
}

void Application::OpenURL(std::string_view url) {
    State().opened.emplace_back(url);
    if (State().opener)
        State().opener(std::string(url));
}

const std::vector<std::string>& Application::OpenedUrls() {
    return State().opened;
}
void Application::ClearOpenedUrls() {
    State().opened.clear();
}
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().opener = std::move(opener);
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
    int id = State().nextListener++;
    State().pauseListeners.emplace(id, std::move(listener));
    return id;
}

void Application::RemovePauseListener(int id) {
    State().pauseListeners.erase(id);
}

void Application::NotifyPause(bool paused) {
    if (State().paused == paused)
        return;
    State().paused = paused;
    auto listeners = State().pauseListeners;
    for (auto& [id, listener] : listeners)
        listener(paused);
}

bool Application::IsPaused() {
    return State().paused;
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
