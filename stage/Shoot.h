#pragma once
// A shooter fired with the Z key: each press makes one `bullet` at `bulletSpawn`, turned
// like the shooter's own object, then waits `fireRate` scaled seconds before the next
// press counts. Holding Z fires once; presses while it cools down are ignored.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

class Shoot : public engine::Component {
public:
    engine::TemplateRef bullet;                     ///< what is fired (a template with Bullet)
    float fireRate = 0.2f;                          ///< shortest time between shots, scaled s
    engine::Handle<engine::GameObject> bulletSpawn; ///< where a shot is made
    bool canShot = true;                            ///< a shot may be fired now

    /// Every frame: Z went down and the shooter is ready -> the shooting routine.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("bullet", &Shoot::bullet)
            .field("fireRate", &Shoot::fireRate)
            .field("bulletSpawn", &Shoot::bulletSpawn)
            .field("canShot", &Shoot::canShot);
    }

private:
    engine::Routine shootRoutine();
};
