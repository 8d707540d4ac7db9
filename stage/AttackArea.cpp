/*
 * Switches a melee enemy's hurting child on and off through one shared helper, which logs an error
 * and changes nothing when the child is missing.
 */
#include "stage/AttackArea.h"

#include "engine/core/GameObject.h"

#include <spdlog/spdlog.h>

void AttackArea::Start() {
    show(false);
}

void AttackArea::Open() {
    show(true);
}

void AttackArea::Close() {
    show(false);
}

void AttackArea::show(bool on) {
    engine::GameObject* o = area.get();
    if (!o) {
        spdlog::error("{}: the field \"area\" names no object, so the swing hurts nobody; "
                      "set it to the enemy's hurting child (a trigger tagged \"inimigo\")",
                      describe());
        return;
    }
    o->setActive(on);
}
