#include "actors/EnemyDefense.h"

#include "actors/HealthBar.h"
#include "actors/WalkWaypointState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/GameManager.h"
#include "screens/SceneryEffects.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace {
constexpr const char* kWayPointTag = "WayPoint";
constexpr const char* kFinishTag = "Finish";
constexpr const char* kBossRoad = "BossRoad";
constexpr const char* kRoadPrefix = "Road";
/// Sprites of the play field draw lower ones in front: order = this × height (world y).
constexpr float kDepthOrderPerUnit = -100.0f;

/// The scene's GameManager; reported (once per call site's enemy) when the scene has none.
GameManager* gameManager(const EnemyDefense& e, const char* what) {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        spdlog::error("{}: the scene has no GameManager, so the enemy cannot {}; play road "
                      "enemies in a scene whose \"GameManager\" object carries one",
                      e.describe(), what);
    return gm;
}
} // namespace

EnemyDefense::EnemyDefense() = default;
EnemyDefense::~EnemyDefense() = default;

std::string EnemyDefense::roadName() const {
    return isBoss ? std::string(kBossRoad) : kRoadPrefix + std::to_string(currentRoad);
}

void EnemyDefense::Start() {
    Enemy::Start();
    GameManager* gm = gameManager(*this, "register or find its road");
    if (gm)
        gm->RegisterEnemy(this);

    const std::string road = roadName();
    wayPoints.clear();
    std::vector<engine::GameObject*> exits;
    if (gm) {
        for (engine::GameObject* o : gm->FindObjectsInChildsLevelNow(kWayPointTag, road))
            wayPoints.emplace_back(o);
        exits = gm->FindObjectsInChildsLevelNow(kFinishTag, road);
    }
    if (exits.empty()) {
        exitPoint.reset();
        spdlog::error("{}: road \"{}\" of the current level has no object tagged \"Finish\", "
                      "so the enemy cannot walk it; give every road of the level its exit",
                      describe(), road);
    } else {
        exitPoint = engine::Handle<engine::GameObject>(exits.front());
    }

    if (wayPoints.empty()) {
        curentTargetWaypoint = exitPoint;
    } else if (target >= 0 && target < static_cast<int>(wayPoints.size())) {
        curentTargetWaypoint = wayPoints[static_cast<std::size_t>(target)];
    } else {
        spdlog::error("{}: \"target\" is {} but road \"{}\" has {} waypoints; set it to an "
                      "index below that in the enemy's template (it walks to the exit)",
                      describe(), target, road, wayPoints.size());
        curentTargetWaypoint = exitPoint;
    }

    healthSystem = std::make_unique<HealthSystem>(health);
    makeHealthBar();
    keepDepthOrder();
    ChangeState(std::make_unique<WalkWaypointState>());
}

void EnemyDefense::makeHealthBar() {
    if (pfHealthBar.empty()) {
        spdlog::error("{}: no health bar; set \"pfHealthBar\" of the enemy's template to the "
                      "health bar template",
                      describe());
        return;
    }
    engine::GameObject* bar = nullptr;
    try {
        bar = scene().instantiate(pfHealthBar.get(), &gameObject());
    } catch (const engine::ContentError& e) {
        spdlog::error("{}: the health bar \"pfHealthBar\" cannot be made: {}", describe(),
                      e.what());
        return;
    }
    if (!bar)
        return;
    bar->transform.localScale = engine::Vec3{pfHealthBarScale, pfHealthBarScale, 0.0f};
    bar->transform.localPosition =
        engine::Vec3{bar->transform.localPosition.x, pfHealthBarPositionY, 0.0f};
    if (HealthBar* view = bar->get<HealthBar>())
        view->Setup(*healthSystem);
    else
        spdlog::error("{}: the health bar template \"{}\" has no HealthBar component; add one "
                      "to its root",
                      describe(), pfHealthBar.path());
}

void EnemyDefense::showSprite() {
    engine::SpriteRenderer* sprite = gameObject().get<engine::SpriteRenderer>();
    if (!sprite)
        return;
    if (!sprite->enabled())
        sprite->setEnabled(true);
    if (!sprite->visible)
        sprite->visible = true;
}

void EnemyDefense::Move() {
    if (currentAnimationWalkPosition != oldAnimationWalkPosition) {
        setAnimatorBool(animationWalkPositionName(oldAnimationWalkPosition), false);
        setAnimatorBool(animationWalkPositionName(currentAnimationWalkPosition), true);
        oldAnimationWalkPosition = currentAnimationWalkPosition;
    }
    showSprite();
    if (IsDead())
        return;

    navigationTime += engine::Time::deltaTime();
    if (navigationTime > navigationUpdate) {
        if (const engine::GameObject* to = curentTargetWaypoint.get()) {
            const engine::Vec2 at = engine::Vec2::moveTowards(transform().position().xy(),
                                                              to->transform.position().xy(),
                                                              movementSpeed * navigationTime);
            transform().setPosition(engine::Vec3{at, 0.0f});
            keepDepthOrder();
        }
        navigationTime = 0.0f;
    }
}

void EnemyDefense::keepDepthOrder() {
    if (engine::SpriteRenderer* sprite = gameObject().get<engine::SpriteRenderer>())
        sprite->order =
            static_cast<int>(std::lround(kDepthOrderPerUnit * transform().position().y));
}

void EnemyDefense::updateTarget() {
    target += 1;
    if (target >= 0 && target < static_cast<int>(wayPoints.size()))
        curentTargetWaypoint = wayPoints[static_cast<std::size_t>(target)];
    else
        curentTargetWaypoint = exitPoint;
}

void EnemyDefense::TakeDamage(float hitPoints) {
    if (IsDead() || removed_)
        return;
    // A hit that is not a number or heals is no hit: without this a NaN would kill.
    if (!(hitPoints >= 0.0f))
        return;
    const float diff = health - hitPoints;
    if (diff > 0.0f) {
        health = diff;
        if (healthSystem)
            healthSystem->Damage(hitPoints);
        flashDamage();
    } else {
        Death();
    }
}

void EnemyDefense::Death() {
    if (removed_)
        return; // already killed or escaped: counted, paid and removed once
    removed_ = true;
    health = 0.0f;
    GameManager* gm = gameManager(*this, "be counted as killed");
    if (gm)
        gm->LevelNow().TotalKilled = engine::saturatingAdd(gm->LevelNow().TotalKilled, 1);
    if (engine::BoxCollider2D* box = boxCollider.get())
        box->setEnabled(false);
    if (!gm) {
        gameObject().destroy();
        return;
    }
    gm->LevelNow().TotalScoreLevel =
        engine::saturatingAdd(gm->LevelNow().TotalScoreLevel, scoreToKill);
    gm->setTotalLevelDataMoney(engine::saturatingAdd(gm->TotalLevelDataMoney(), rewardAmt));
    // The gold flies to the gold label, whatever the kill was made by.
    SceneryEffects::coins(transform().position().xy());
    gm->UnRegister(this);
}

void EnemyDefense::Escape() {
    if (removed_ || IsDead())
        return;
    removed_ = true;
    if (engine::BoxCollider2D* box = boxCollider.get())
        box->setEnabled(false);
    GameManager* gm = gameManager(*this, "be counted as escaped");
    if (!gm) {
        gameObject().destroy();
        return;
    }
    gm->setTotalEscaped(engine::saturatingAdd(gm->TotalEscaped(), 1));
    gm->UnRegister(this);
}
