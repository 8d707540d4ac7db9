/*
 * Adds five actor component types to the engine's shared type registry, each under a key string
 * that is spelled like its C++ class.
 */
#include "actors/ActorTypes.h"

#include "actors/Enemy.h"
#include "actors/EnemyDefense.h"
#include "actors/HealthBar.h"
#include "actors/PlayAudioPlayer.h"
#include "actors/WayPoint.h"
#include "engine/core/TypeRegistry.h"

void registerActorTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<PlayAudioPlayer>("PlayAudioPlayer");
    r.add<Enemy>("Enemy");
    r.add<EnemyDefense>("EnemyDefense");
    r.add<WayPoint>("WayPoint");
    r.add<HealthBar>("HealthBar");
}
