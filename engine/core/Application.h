#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The application as the game sees it: data directory, frame-rate target, multi-touch switch,
// reachability, opening addresses, foreground/background notifications and quitting.
class Application {
  public:
    enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static Reachability InternetReachability();
    static void SetInternetReachability(Reachability reachability);

    // Hands an address to the system (store or browser). Every address is also recorded, so headless
    // runs and tests can see what would have opened.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();
    // The backend's way of really opening an address (none in headless runs).
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    // Foreground/background: the backend reports, listeners hear (true = paused / in background).
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(int id);
    static void NotifyPause(bool paused);
    static bool IsPaused();

    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();
};

}  // namespace engine
