#pragma once
// A short-lived object that removes itself: hit sparks, coins flying to the gold label, a
// puff of dust. Three seconds of scaled game time after it starts, its object is destroyed
// (a paused game keeps it; double speed halves its life).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class SelfDestroyScript : public engine::Component {
public:
    /// Seconds from start to the destruction of the object.
    static constexpr float kLifetime = 3.0f;

    /// When the object starts: schedules its destruction kLifetime seconds later.
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>&) {}
};
