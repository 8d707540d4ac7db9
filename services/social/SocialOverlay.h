#pragma once
// Base of the local game-services overlays (achievements, leaderboard, share): a root object
// with a Canvas drawn above the game, a shade that takes every tap below it, and a panel with
// a close button "Panel/Close". A click of the close button destroys the overlay.
//
//   SocialOverlay::open<AchievementsScreen>(LocalGameServices::kAchievementsTemplate)
//
// makes the overlay in the current scene, or returns the one already open.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <spdlog/spdlog.h>

#include <string>

class SocialOverlay : public engine::Component {
public:
    static constexpr const char* kCloseButton = "Panel/Close";

    /// The overlay of type T open in the current scene, or a new one from `templatePath`;
    /// nullptr (logged with the template and the fix) when it cannot be made.
    template <class T> static T* open(const char* templatePath) {
        engine::Engine& e = engine::Engine::current();
        if (T* shown = e.scene().findObjectOfType<T>())
            return shown;
        try {
            engine::GameObject* root = e.scene().instantiate(e.templates().get(templatePath));
            if (T* overlay = root ? root->get<T>() : nullptr)
                return overlay;
            spdlog::error("SocialOverlay: the template '{}' has no {} on its root; add it.",
                          templatePath, typeid(T).name());
            if (root)
                e.scene().destroy(root);
        } catch (const std::exception& ex) {
            spdlog::error("SocialOverlay: cannot make the overlay from '{}': {}", templatePath,
                          ex.what());
        }
        return nullptr;
    }

    /// Start-up: hooks the close button (an error names the object when it is missing).
    void Awake() override;
    void OnDestroy() override;
    /// Closes the overlay (what the close button does).
    void Close();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("Close", &SocialOverlay::Close);
    }

protected:
    /// Sets the text of the Text at `path` below the overlay (logged when missing).
    void setText(const std::string& path, const std::string& text) const;
    /// The object at `path` below the overlay; nullptr (logged) when missing.
    engine::GameObject* part(const std::string& path) const;

private:
    int closeListener_ = -1;
};
