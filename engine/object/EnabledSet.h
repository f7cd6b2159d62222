#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The enabled components of one kind, in the order they were enabled: a component joins when it is
// enabled and leaves when it is disabled or destroyed. Renderers, cameras, lights, overlays and
// particle systems keep theirs so the frame visits only what is on.
template <class T>
class EnabledSet {
  public:
    static void Join(T* c) {
        Leave(c);
        Members().push_back(c);
    }
    static void Leave(T* c) {
        auto& all = Members();
        all.erase(std::remove(all.begin(), all.end(), c), all.end());
    }
    // The members that are still alive, enabled and active in the hierarchy now.
    static std::vector<T*> Active() {
        std::vector<T*> out;
        for (T* c : Members()) {
            if (!c->IsDestroyed() && c->IsActiveAndEnabled())
                out.push_back(c);
        }
        return out;
    }

  private:
    static std::vector<T*>& Members() {
        static std::vector<T*> members;
        return members;
    }
};

}  // namespace engine
