#pragma once
// A projectile of the stage (shots, the hero's knife): flies straight along its own right
// direction at `speed` and is gone two seconds after it was made. It neither stops nor
// vanishes on a hit; it hurts through the tags the actors it touches list in their
// damageSources. Its object carries a Rigidbody2D (kinematic: no gravity) and a trigger.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

class Bullet : public engine::Component {
public:
    /// Scaled seconds a bullet lives.
    static constexpr float kLifeSeconds = 2.0f;

    float speed = 20.0f;                      ///< world units per second
    engine::Handle<engine::Rigidbody2D> body; ///< its own body, found when it is made

    /// When the bullet is made: its end is set kLifeSeconds ahead.
    void Awake() override;
    /// Before its first frame, once whoever made it has turned it: the velocity along its
    /// right direction.
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("speed", &Bullet::speed);
    }
};
