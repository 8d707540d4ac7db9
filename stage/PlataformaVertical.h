#pragma once
// A platform that shuttles between two markers without end. The marker positions are read
// once, when the component is made; each frame the platform's local position moves
// straight towards the end it is heading for by at most speed x frame time (so it never
// overshoots, however fast), and within 0.1 world units of that end it heads for the
// other. It first heads for `fim`. The ends are world positions used as the platform's
// local position: give the platform a parent at the world origin (or none).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class PlataformaVertical : public engine::Component {
public:
    /// How near an end the platform turns, world units.
    static constexpr float kTurnDistance = 0.1f;

    engine::Handle<engine::GameObject> inicio;     ///< one end marker
    engine::Handle<engine::GameObject> fim;        ///< the other end marker, reached first
    engine::Handle<engine::GameObject> plataforma; ///< the object that moves
    float speed = 1.0f;                            ///< world units per second

    engine::Vec3 posA{};    ///< world position of inicio, read when made
    engine::Vec3 posB{};    ///< world position of fim, read when made
    engine::Vec3 nextPos{}; ///< the end it is heading for

    /// When made: the two ends; heads for fim.
    void Awake() override;
    /// Every frame: one step towards nextPos, turning at the end.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("inicio", &PlataformaVertical::inicio)
            .field("fim", &PlataformaVertical::fim)
            .field("plataforma", &PlataformaVertical::plataforma)
            .field("speed", &PlataformaVertical::speed);
    }
};
