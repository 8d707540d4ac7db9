#pragma once
// The tap handler of a level-map marker. A tap (click) on the marker of an unlocked level of
// the first world starts that level: the loading panel shows, the click sounds, the save
// record remembers the chosen world and level, the level list hides and GameManager builds
// the level (initLevel). A tap on a locked level's marker does nothing at all.
//
// The marker takes the other pointer events too (press, release, enter, exit and the drag
// events) so they stop at the marker; they do nothing.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class CanvasButtonClickTower : public engine::Component {
public:
    /// Starts the marker's level when it is unlocked (see the file comment).
    void OnPointerClick(const engine::PointerEvent& e) override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;
    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    /// The click's work, callable from content and tests: true when a level was started.
    bool StartMarkedLevel();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("StartMarkedLevel", &CanvasButtonClickTower::startFromContent);
    }

private:
    void startFromContent() { StartMarkedLevel(); }
};
