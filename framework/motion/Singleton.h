#pragma once

#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

namespace singleton_detail {

// "KR::KRCrossPromotionHandler" as the studio writes it: "KR.KRCrossPromotionHandler".
std::string FullTypeName(const std::type_info& type);

// The shared body of the two singleton bases. Flavor keeps their state apart.
//
// A T's state belongs to the run: it lives in the engine's runtime, so every reset of the engine
// starts the next run without it, whether or not anyone made or read a T in the run before.
template <class T, int Flavor>
class SingletonCore : public engine::Component {
  public:
    // The one T: found in the loaded scenes or, when there is none, made on an object that survives
    // scene changes. None once a T has been destroyed.
    static T* Instance();
    static void Initialize() { (void)Instance(); }

    void OnDestroy() override { Run().applicationIsQuitting = true; }

  private:
    struct RunState {
        engine::Ref<T> _instance;
        bool applicationIsQuitting = false;
        bool bInstalled = false;
        bool bInitializedData = false;
    };
    static RunState& Run() { return engine::Runtime::RunOf<RunState>(); }

  protected:
    // A flag of the run's state, read and written as the plain flag it stands for.
    class RunFlag {
      public:
        constexpr explicit RunFlag(bool RunState::*field) : m_field(field) {}
        operator bool() const { return Run().*m_field; }
        RunFlag& operator=(bool value) {
            Run().*m_field = value;
            return *this;
        }

      private:
        bool RunState::*m_field;
    };
    static inline RunFlag bInstalled{&RunState::bInstalled};
    static inline RunFlag bInitializedData{&RunState::bInitializedData};

  private:
    static inline std::recursive_mutex _lock;
};

template <class T, int Flavor>
T* SingletonCore<T, Flavor>::Instance() {
    static const std::string typeName = FullTypeName(typeid(T));  // once per type, not per read
    RunState& run = Run();
    // 1. Gone for good once destroyed.
    if (run.applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + typeName +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    // 2.
    std::lock_guard<std::recursive_mutex> guard(_lock);
    // 3.
    if (run._instance) {
        run.bInstalled = true;
        return run._instance.Get();
    }
    // 4.
    run._instance = engine::GameObject::FindObjectOfType<T>();
    // 5.
    if (engine::GameObject::FindObjectsOfType<T>().size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopening "
            "the scene might fix it.");
        return run._instance.Get();
    }
    if (!run._instance) {
        // 6. Nobody placed one: make it, and keep it for the whole run.
        engine::GameObject* singleton = engine::GameObject::Create(typeName + "(Singleton)");
        T* made = singleton->AddComponent<T>();
        if (!run._instance)
            run._instance = made;
        engine::GameObject::DontDestroyOnLoad(singleton);
        engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                          singleton->ToString() + "' was created with DontDestroyOnLoad.");
    } else {
        // 7.
        engine::Log::Info("[Singleton] Using instance already created: " +
                          run._instance->GetGameObject()->Name());
    }
    // 8.
    run.bInstalled = true;
    return run._instance.Get();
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
