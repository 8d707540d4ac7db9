#pragma once
// A trap the boss hangs above the hero: every `throwCoolDown` seconds it checks whether it
// may still drop its shot (spawn()); it drops exactly one, `throwCoolDown` seconds after it
// was made, pointing down, and then hangs empty until the boss's timer removes it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

class BossTrap : public engine::Component {
public:
    static constexpr float kThrowCoolDown = 0.5f;  ///< seconds between checks
    static constexpr float kShotRotation = 270.0f; ///< degrees; the shot flies down

    float throwTimer = 0.0f;              ///< seconds since the last check
    float throwCoolDown = kThrowCoolDown; ///< seconds between checks; also the wait after the shot
    bool canThrow = true;                 ///< the shot has not been dropped yet
    engine::Handle<engine::GameObject> shootPos; ///< where the shot is made (a child)
    engine::TemplateRef shoot;                   ///< the shot's template
    engine::Handle<engine::GameObject> instance; ///< the shot made last

    /// Every frame: counts time; every throwCoolDown seconds starts spawn().
    void Update() override;
    /// The check: with canThrow, one shot at shootPos pointing down, then canThrow false
    /// and a wait of throwCoolDown seconds.
    engine::Routine spawn();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("throwCoolDown", &BossTrap::throwCoolDown)
            .field("canThrow", &BossTrap::canThrow)
            .field("shootPos", &BossTrap::shootPos)
            .field("shoot", &BossTrap::shoot);
    }
};
