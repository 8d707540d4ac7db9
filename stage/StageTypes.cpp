#include "stage/StageTypes.h"

#include "actors/ActorTypes.h"
#include "engine/core/TypeRegistry.h"
#include "stage/Bullet.h"
#include "stage/CanvasButtonClick.h"
#include "stage/CanvasControllClick.h"
#include "stage/CanvasManager.h"
#include "stage/DoorCollider.h"
#include "stage/Heart.h"
#include "stage/Intro.h"
#include "stage/PlataformaVertical.h"
#include "stage/Player.h"
#include "stage/Shoot.h"
#include "stage/StageEnd.h"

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
}
