#pragma once
// Base of the scene's manager components (GameManager, TowerManager, SoundManager, ...).
//
//     class SoundManager : public Singleton<SoundManager> { ... };
//     SoundManager::Instance()->PlaySfx(...);
//
// The one instance is a per-type static. The first access while it is empty (or names an
// object that no longer exists, say after a scene change) finds the scene's first active
// component of the type and keeps it. Every later access looks again: a different object
// of the type found in the scene is a duplicate and is destroyed (at the end of the frame).
// Every access returns the kept instance, or nullptr when the scene holds none.
//
// resetGameSingletons() forgets the kept instance of every type at once, for tests and tools
// that build several scenes in one run. A type lists itself on its first Instance(), so a
// new manager needs no list of its own to be reset with the others.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

#include <vector>

namespace singleton_detail {
/// The ResetInstance of every Singleton type whose Instance() has run, once each.
inline std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> list;
    return list;
}
} // namespace singleton_detail

/// Forgets the kept instance of every Singleton type (GameManager, TowerManager, ...), so the
/// next Instance() of each finds the current scene's object again.
inline void resetGameSingletons() {
    for (void (*reset)() : singleton_detail::resets())
        reset();
}

template <class T> class Singleton : public engine::Component {
public:
    static T* Instance() {
        static const bool listed = (singleton_detail::resets().push_back(&ResetInstance), true);
        (void)listed;
        engine::Scene& scene = engine::Engine::current().scene();
        if (!instance_.exists()) {
            instance_ = scene.findObjectOfType<T>();
            return instance_.get();
        }
        T* found = scene.findObjectOfType<T>();
        if (found && &found->gameObject() != &instance_->gameObject())
            scene.destroy(&found->gameObject());
        return instance_.get();
    }

    /// Forgets the kept instance (tests that build several scenes in one run).
    static void ResetInstance() { instance_.reset(); }

private:
    static inline engine::Handle<T> instance_;
};
