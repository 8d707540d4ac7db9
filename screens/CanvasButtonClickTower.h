#pragma once
// The tap handler of a level-map marker. A tap (click) on the marker of an unlocked level of
// the first world starts that level: the loading panel shows, the click sounds, the save
// record remembers the chosen world and level, the level list hides and GameManager builds
// the level (initLevel). A tap on a locked level's marker does nothing at all.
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
    bool StartMarkedLevel();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("StartMarkedLevel", &CanvasButtonClickTower::startFromContent);
    }

private:
    void startFromContent() { StartMarkedLevel(); }
};
