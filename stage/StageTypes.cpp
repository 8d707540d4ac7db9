#include "stage/StageTypes.h"

#include "actors/ActorTypes.h"
#include "actors/PatrolState.h"
#include "engine/core/TypeRegistry.h"
#include "stage/AttackArea.h"
#include "stage/Boss1Enemy.h"
#include "stage/BossHealthBar.h"
#include "stage/BossTrap.h"
#include "stage/Bullet.h"
#include "stage/CanvasButtonClick.h"
#include "stage/CanvasControllClick.h"
#include "stage/CanvasManager.h"
#include "stage/DoorCollider.h"
#include "stage/EnemySight.h"
#include "stage/Heart.h"
#include "stage/Intro.h"
#include "stage/MeleeReach.h"
#include "stage/MeleeState.h"
#include "stage/PatrolEnemy.h"
#include "stage/PlataformaVertical.h"
#include "stage/Player.h"
#include "stage/RangedEnemy.h"
#include "stage/RunEnemy.h"
#include "stage/Shoot.h"
#include "stage/StageEnd.h"

#include <memory>

void registerStageTypes() {
    registerActorTypes(); // PlayAudioPlayer for the hero's sounds
    auto& r = engine::TypeRegistry::instance();
    r.add<Player>("Player");
    r.add<CanvasControllClick>("CanvasControllClick");
    r.add<CanvasButtonClick>("CanvasButtonClick");
    r.add<Heart>("Heart");
    r.add<Bullet>("Bullet");
    r.add<Shoot>("Shoot");
    r.add<PlataformaVertical>("PlataformaVertical");
    r.add<DoorCollider>("DoorCollider");
    r.add<Intro>("Intro");
    r.add<CanvasManager>("CanvasManager");
    r.add<StageEnd>("StageEnd");
    r.add<PatrolEnemy>("PatrolEnemy");
    r.add<RunEnemy>("RunEnemy");
    r.add<RangedEnemy>("RangedEnemy");
    r.add<EnemySight>("EnemySight");
    r.add<Boss1Enemy>("Boss1Enemy");
    r.add<BossTrap>("BossTrap");
    r.add<AttackArea>("AttackArea");
    r.add<MeleeReach>("MeleeReach");
    r.add<BossHealthBar>("BossHealthBar");
    // A patrolling stage enemy that is touched fights in melee. Installed here, once for
    // every PatrolState: road enemies and towers leave their first patrol state in their
    // own start-up, before any contact, so only the stage's patrols ever use it.
    PatrolState::setFightState([] {
        auto melee = std::make_unique<MeleeState>();
        melee->attackCooldown = MeleeState::kAttackCooldown;
        melee->canAttack = true;
        return melee;
    });
}
