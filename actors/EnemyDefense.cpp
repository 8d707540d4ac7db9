/*
 * Takes an enemy along one road of the current level until it is killed or escapes. Start
 * registers it with the GameManager, collects the road's waypoints and exit, builds the health
 * system and bar, and enters WalkWaypointState. Move steps towards curentTargetWaypoint, and
 * updateTarget selects the next waypoint or, after the last, the exit. Damage by hit points ends
 * in Death once health runs out, while Escape is the other way out; both set removed_, which makes
 * later calls to either return at once. Surviving hits show a flash and a glint child object that
 * is reused between hits.
 */
#include "actors/EnemyDefense.h"

#include "actors/HealthBar.h"
#include "actors/WalkWaypointState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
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
/// A hit first shows the enemy white (a glint over its body) for this many game seconds,
/// then the red of the damage flash for the rest of it; shorter than the flash itself.
constexpr float kHitWhiteSeconds = 0.05f;
/// The glint covers the body: this share of the enemy's picture wide, its centre at this
/// share of the picture's height over the feet.
constexpr float kHitGlintWidthShare = 1.0f;
// For a picture 2 units high the glint's centre lies 0.9 above the enemy's origin.
constexpr float kHitGlintHeightShare = 0.45f;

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
    // currentRoad 2 gives "Road2"; a boss ignores currentRoad.
    return isBoss ? std::string(kBossRoad) : kRoadPrefix + std::to_string(currentRoad);
}

void EnemyDefense::Start() {
    // Runs first because it takes the box collider that Death and Escape switch off, and the
    // animator that Move drives.
    Enemy::Start();
    GameManager* gm = gameManager(*this, "register or find its road");
    if (gm)
        gm->RegisterEnemy(this);

    const std::string road = roadName();
    wayPoints.clear();
    std::vector<engine::GameObject*> exits;
    if (gm) {
        // The manager's order becomes the walking order, since `target` is an index into this
        // list.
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
        // When a road has several exits, the first one returned is used.
        exitPoint = engine::Handle<engine::GameObject>(exits.front());
    }

    // A road without waypoints is walked straight to its exit, whatever `target` holds. With three
    // waypoints, 0 to 2 are valid starts, while 3 or -1 is reported and leads to the exit.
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

    // Has to exist before makeHealthBar, which dereferences it to set up the bar.
    healthSystem = std::make_unique<HealthSystem>(health);
    makeHealthBar();
    // Gives the sprite its order at the starting point; Move updates it only after a step.
    keepDepthOrder();
    // Comes last so that the state is entered with the first destination, the health system and
    // the drawing order already set.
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
    // One field scales both x and y. Below, only the height is replaced, and x stays as the
    // template placed it.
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

// Move calls this before its death check, so a renderer that starts switched off or hidden shows
// from the first Move on.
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
    // The animator is touched only when the direction changes: going from FRONT_LEFT to BLACK_LEFT
    // switches the first boolean off and then the second on.
    if (currentAnimationWalkPosition != oldAnimationWalkPosition) {
        setAnimatorBool(animationWalkPositionName(oldAnimationWalkPosition), false);
        setAnimatorBool(animationWalkPositionName(currentAnimationWalkPosition), true);
        oldAnimationWalkPosition = currentAnimationWalkPosition;
    }
    showSprite();
    if (IsDead())
        return;

    // Frame time is saved up and spent in one step, so the pace does not depend on
    // navigationUpdate. With navigationUpdate 0.05, movementSpeed 2 and frames of 0.02 s, the
    // third frame reaches 0.06 and moves the enemy up to 0.12 units.
    navigationTime += engine::Time::deltaTime();
    if (navigationTime > navigationUpdate) {
        if (const engine::GameObject* to = curentTargetWaypoint.get()) {
            const engine::Vec2 at = engine::Vec2::moveTowards(transform().position().xy(),
                                                              to->transform.position().xy(),
                                                              movementSpeed * navigationTime);
            transform().setPosition(engine::Vec3{at, 0.0f});
            keepDepthOrder();
        }
        // Reset even without a destination; otherwise the saved time would turn into a leap once
        // one is set.
        navigationTime = 0.0f;
    }
}

void EnemyDefense::keepDepthOrder() {
    engine::SpriteRenderer* sprite = gameObject().get<engine::SpriteRenderer>();
    if (!sprite)
        return;
    // Height 1.5 gives order -150 and height -0.25 gives 25, rounded to the nearest integer.
    sprite->order = static_cast<int>(std::lround(kDepthOrderPerUnit * transform().position().y));
    if (engine::GameObject* g = glint_.get())
        if (auto* over = g->get<engine::SpriteRenderer>())
            over->order = sprite->order + 1; // just over its own enemy, under the next one
}

void EnemyDefense::updateTarget() {
    // With three waypoints, going from 2 to 3 leaves the list and selects the exit; further calls
    // keep selecting it.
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
    // Health 5 and a hit of 3 leave 2, and the health system takes the same 3 so both stay in
    // step. A further hit of 2 gives exactly 0, which counts as a kill.
    const float diff = health - hitPoints;
    if (diff > 0.0f) {
        health = diff;
        if (healthSystem)
            healthSystem->Damage(hitPoints);
        flashDamage();
        glint();
    } else {
        Death();
    }
}

void EnemyDefense::Death() {
    if (removed_)
        return; // already killed or escaped: counted, paid and removed once
    // Set before the steps below, so a call that comes back into Death, Escape or
    // TakeDamage(float) while they run returns at once.
    removed_ = true;
    // Death can be called directly with health left, so it is zeroed here to make IsDead true and
    // stop Update and Move.
    health = 0.0f;
    GameManager* gm = gameManager(*this, "be counted as killed");
    if (gm)
        gm->LevelNow().TotalKilled = engine::saturatingAdd(gm->LevelNow().TotalKilled, 1);
    if (engine::BoxCollider2D* box = boxCollider.get())
        box->setEnabled(false);
    // Without a manager there are no totals to change and nothing to unregister from, so the
    // object is destroyed right here.
    if (!gm) {
        gameObject().destroy();
        return;
    }
    gm->LevelNow().TotalScoreLevel =
        engine::saturatingAdd(gm->LevelNow().TotalScoreLevel, scoreToKill);
    gm->setTotalLevelDataMoney(engine::saturatingAdd(gm->TotalLevelDataMoney(), rewardAmt));
    // The gold flies to the gold label, whatever the kill was made by.
    SceneryEffects::coins(transform().position().xy());
    SceneryEffects::kill(transform().position().xy(), rewardAmt);
    // Kept last because the totals and effects above still read this enemy's fields and position.
    gm->UnRegister(this);
}

void EnemyDefense::glint() {
    if (!SceneryEffects::shown())
        return;
    // The glint object is made at the first hit that needs it and then switched on and off. It is
    // made again only if it no longer exists.
    if (!glint_.exists()) {
        if (glintMissing_ || !engine::Engine::exists())
            return;
        try {
            const engine::Template& t =
                engine::Engine::current().templates().get(SceneryEffects::kHitGlint);
            glint_ = engine::Handle<engine::GameObject>(scene().instantiate(t, &gameObject()));
        } catch (const std::exception& e) {
            // Also stops further attempts, so this enemy logs the error once and not at every hit.
            glintMissing_ = true; // the red flash alone still shows the hit
            spdlog::error("{}: the hit glint {} cannot be made, so hits flash red only: {}; "
                          "restore content/{}.json",
                          describe(), SceneryEffects::kHitGlint, e.what(),
                          SceneryEffects::kHitGlint);
            return;
        }
        engine::GameObject* g = glint_.get();
        if (!g)
            return;
        auto* body = gameObject().get<engine::SpriteRenderer>();
        auto* over = g->get<engine::SpriteRenderer>();
        const engine::Sprite* bodyPicture = body ? body->picture() : nullptr;
        const engine::Sprite* overPicture = over ? over->picture() : nullptr;
        // A body 2 units wide and a glint picture 0.5 wide give scale 4; the width test keeps the
        // division from a zero divisor. If either picture is missing, the glint keeps its
        // template's scale and position.
        if (bodyPicture && overPicture && overPicture->worldSize().x > 0.0f) {
            const engine::Vec2 size = bodyPicture->worldSize();
            const float scale = size.x * kHitGlintWidthShare / overPicture->worldSize().x;
            g->transform.localScale = engine::Vec3{scale, scale, 1.0f};
            g->transform.localPosition = engine::Vec3{0.0f, size.y * kHitGlintHeightShare, 0.0f};
        }
    }
    engine::GameObject* g = glint_.get();
    g->setActive(true);
    // A glint made just now has not been ordered yet, and an enemy that stands still would not
    // order it through Move.
    keepDepthOrder();
    // Set for every hit, while the routine starts only if none is running: hits at 3.00 and 3.03
    // share one routine that hides the glint at 3.08.
    glintEnds_ = engine::Time::time() + kHitWhiteSeconds;
    if (!glinting_) {
        glinting_ = true;
        startRoutine(glintRoutine());
    }
}

engine::Routine EnemyDefense::glintRoutine() {
    while (engine::Time::time() < glintEnds_)
        co_await engine::NextFrame{};
    if (engine::GameObject* g = glint_.get())
        g->setActive(false);
    glinting_ = false;
}

// Also false before the first glint is made, when the handle is still empty.
bool EnemyDefense::glintShown() const {
    const engine::GameObject* g = glint_.get();
    return g && g->activeSelf();
}

void EnemyDefense::Escape() {
    if (removed_ || IsDead())
        return;
    // Health stays as it is, so IsDead remains false after an escape, and removed_ alone turns
    // away later hits and a later Death.
    removed_ = true;
    if (engine::BoxCollider2D* box = boxCollider.get())
        box->setEnabled(false);
    GameManager* gm = gameManager(*this, "be counted as escaped");
    if (!gm) {
        gameObject().destroy();
        return;
    }
    // An escape raises only this count; score and money are left to Death.
    gm->setTotalEscaped(engine::saturatingAdd(gm->TotalEscaped(), 1));
    const engine::GameObject* exit = exitPoint.get();
    // Shown at the exit if there is one, else where the enemy stands.
    SceneryEffects::escape(exit ? exit->transform.position().xy() : transform().position().xy());
    gm->UnRegister(this);
}
