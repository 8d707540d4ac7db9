#pragma once
// The tap handler of a level-map marker. A tap (click) on the marker of an unlocked level of
// the first world starts that level: the loading panel shows, the click sounds, the save
// record remembers the chosen world and level, the level list hides and GameManager builds
// the level (initLevel). A tap on a locked level's marker starts nothing: the lock only
// answers with a short sideways shake and a dull knock on the effects channel, so the
// player sees the tap was heard.
//
// The other pointer events (press, release, enter, exit and the drag events) stop at the
// marker's picture and do nothing (the component's own handlers are empty).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class CanvasButtonClickTower : public engine::Component {
public:
    /// Starts the marker's level when it is unlocked (see the file comment).
    void OnPointerClick(const engine::PointerEvent& e) override;

    /// The click's work, callable from content and tests: true when a level was started.
    /// A locked level's marker shakes and knocks instead (see the file comment).
    bool StartMarkedLevel();
    /// Every frame: moves a shaking marker, and puts it back where it was once done.
    void Update() override;
    /// True while the marker shakes after a tap on a locked level.
    bool shaking() const { return shakeLeft_ > 0.0f; }
    /// The knock a locked marker answers with (a sound path of the effects channel).
    static constexpr const char* kLockedSound = "sounds/damage.ogg";

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("StartMarkedLevel", &CanvasButtonClickTower::startFromContent);
    }

private:
    void startFromContent() { StartMarkedLevel(); }
    void refuse();
    float shakeLeft_ = 0.0f;   ///< seconds of shake still to run (real time)
    engine::Vec2 shakeHome_{}; ///< the marker's place before it shook, logical px
};
