#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// The progress of an asynchronous scene load, read by polling. Progress rises to 0.9 and stays there
// while activation is held back; once activation is allowed the scene is built at the end of a frame
// and progress becomes 1.
class AsyncOperation {
  public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool AllowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }

  private:
    friend class SceneManager;
    std::string m_name;
    LoadSceneMode m_mode = LoadSceneMode::Single;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_allowActivation = true;
    bool m_async = false;
};

// Scenes by name: each is a registered builder function that creates the scene's objects and sets
// their values (the scene data), or a reader of a scene file.
class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;
    // Reads a scene's objects as the children of a detached holder, before anything is unloaded, so a
    // refused file (none, with error set) leaves the open scenes as they are.
    using Reader = std::function<std::unique_ptr<GameObject>(std::string& error)>;

    static void Register(const std::string& name, Builder builder);
    // A scene read from data. A reader wins over a builder of the same name, whatever the order.
    static void RegisterReader(const std::string& name, Reader reader);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredNames();

    // Carried out at the end of the current frame. An unknown name is refused with a logged error.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(const std::string& name);
    // Builds a scene at once (start-up, tools, tests). Returns none for an unknown name or a refused
    // scene file (logged with the reason; the open scenes stay).
    static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    // Open scenes, not counting the one that holds the objects kept across scene changes.
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);

    // Frame loop: advances asynchronous loads and carries out requested ones.
    static void ProcessRequests();
    static bool HasPendingRequests();
    static void Reset();
};

}  // namespace engine
