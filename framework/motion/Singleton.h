#pragma once

#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/runtime/Engine.h"

namespace singleton_detail {

// "KR::KRCrossPromotionHandler" as the studio writes it: "KR.KRCrossPromotionHandler".
std::string FullTypeName(const std::type_info& type);

// The shared body of the two singleton bases. Flavor keeps their static state apart.
template <class T, int Flavor>
class SingletonCore : public engine::Component {
  public:
    // Every T, read or not, resets with the engine: one destroyed by a reset must not keep the next
    // run from having its own.
    SingletonCore() { HookReset(); }

    // The one T: found in the loaded scenes or, when there is none, made on an object that survives
    // scene changes. None once a T has been destroyed.
    static T* Instance();
    static void Initialize() { (void)Instance(); }

    void OnDestroy() override { applicationIsQuitting = true; }

  protected:
    static inline bool bInstalled = false;
    static inline bool bInitializedData = false;

  private:
    static void ResetForNewRun();
    static void HookReset() {
        if (resetHooked)
            return;
        resetHooked = true;
        engine::Engine::AddResetListener([] { ResetForNewRun(); });
    }

    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline bool resetHooked = false;
};

template <class T, int Flavor>
T* SingletonCore<T, Flavor>::Instance() {
    static const std::string typeName = FullTypeName(typeid(T));  // once per type, not per read
    // 1. Gone for good once destroyed.
    if (applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + typeName +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    // 2.
    std::lock_guard<std::recursive_mutex> guard(_lock);
    HookReset();
    // 3.
    if (_instance) {
        bInstalled = true;
        return _instance.Get();
    }
    // 4.
    _instance = engine::GameObject::FindObjectOfType<T>();
    // 5.
    if (engine::GameObject::FindObjectsOfType<T>().size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopening "
            "the scene might fix it.");
        return _instance.Get();
    }
    if (!_instance) {
        // 6. Nobody placed one: make it, and keep it for the whole run.
        engine::GameObject* singleton = engine::GameObject::Create(typeName + "(Singleton)");
        T* made = singleton->AddComponent<T>();
        if (!_instance)
            _instance = made;
        engine::GameObject::DontDestroyOnLoad(singleton);
        engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                          singleton->ToString() + "' was created with DontDestroyOnLoad.");
    } else {
        // 7.
        engine::Log::Info("[Singleton] Using instance already created: " +
                          _instance->GetGameObject()->Name());
    }
    // 8.
    bInstalled = true;
    return _instance.Get();
}

template <class T, int Flavor>
void SingletonCore<T, Flavor>::ResetForNewRun() {
    _instance = nullptr;
    bInstalled = false;
    bInitializedData = false;
    applicationIsQuitting = false;
}

}  // namespace singleton_detail

// One component of type T per run (the studio's base).
template <class T>
class Singleton : public singleton_detail::SingletonCore<T, 0> {};

namespace Tesmoor {

// The publisher's identical copy.
template <class T>
class Singleton : public singleton_detail::SingletonCore<T, 1> {};

}  // namespace Tesmoor
