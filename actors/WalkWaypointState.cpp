/*
 * Moves the owner every frame and turns its trigger contacts into progress along the road, escape
 * or an installed rule. Both contact callbacks reduce the collider to its object and pass it on to
 * contactEntered or contactLeft. The rules sit in one table keyed by tag and shared by every
 * instance of this state, so a rule installed once serves all road enemies.
 */
#include "actors/WalkWaypointState.h"

#include "actors/EnemyDefense.h"
#include "actors/WayPoint.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

#include <map>
#include <spdlog/spdlog.h>

namespace {
constexpr const char* kWayPointTag = "WayPoint";
constexpr const char* kFinishTag = "Finish";

struct TagRules {
    WalkWaypointState::ContactRule onEnter;
    WalkWaypointState::ContactRule onExit;
};

std::map<std::string, TagRules, std::less<>>& tagRules() {
    static std::map<std::string, TagRules, std::less<>> rules;
    return rules;
}
} // namespace

void WalkWaypointState::Execute() {
    enemy->Move();
}

void WalkWaypointState::Enter(Enemy& owner) {
    enemy = &owner;
}

void WalkWaypointState::Exit() {}

// Null for an owner that is not a road enemy, and also before Enter has run; both contact methods
// then do nothing.
EnemyDefense* WalkWaypointState::roadEnemy() const {
    return dynamic_cast<EnemyDefense*>(enemy);
}

void WalkWaypointState::OnTriggerEnter(engine::Collider2D& other) {
    contactEntered(other.gameObject());
}

void WalkWaypointState::OnTriggerExit(engine::Collider2D& other) {
    contactLeft(other.gameObject());
}

void WalkWaypointState::contactEntered(engine::GameObject& o) {
    EnemyDefense* e = roadEnemy();
    if (!e)
        return;

    // 1. The waypoint walked to is reached: walk on in its direction, towards the next.
    if (o.tag == kWayPointTag) {
        const engine::GameObject* current = e->curentTargetWaypoint.get();
        // Only the current target counts, so brushing a later waypoint early or touching a passed
        // one again does not advance the enemy.
        if (current && o.name == current->name) {
            const WayPoint* point = o.get<WayPoint>();
            if (!point) {
                spdlog::error("{}: waypoint {} has no WayPoint component, so it cannot be "
                              "passed; add one with its animationWalkPosition",
                              e->describe(), o.path());
                return;
            }
            e->currentAnimationWalkPosition = point->animationWalkPosition;
            e->updateTarget();
            return;
        }
    }

    // 2. The road's exit is reached: the enemy escapes.
    if (o.tag == kFinishTag) {
        const engine::GameObject* exit = e->exitPoint.get();
        if (exit && o.name == exit->name) {
            e->Escape();
            return;
        }
    }

    // 3. Shots and blasts, by the rules the towers install.
    const auto& rules = tagRules();
    const auto it = rules.find(o.tag);
    if (it != rules.end() && it->second.onEnter) {
        const ContactRule rule = it->second.onEnter; // a rule may install rules
        rule(*e, o);
    }
}

void WalkWaypointState::contactLeft(engine::GameObject& o) {
    EnemyDefense* e = roadEnemy();
    if (!e)
        return;
    const auto& rules = tagRules();
    const auto it = rules.find(o.tag);
    if (it != rules.end() && it->second.onExit) {
        // The copy keeps the function alive should the rule replace or erase its own entry while
        // running.
        const ContactRule rule = it->second.onExit;
        rule(*e, o);
    }
}

void WalkWaypointState::setContactRule(std::string tag, ContactRule onEnter, ContactRule onExit) {
    auto& rules = tagRules();
    if (!onEnter && !onExit) {
        rules.erase(tag);
        return;
    }
    // The entry is replaced as a whole: installing only onEnter also drops an onExit set earlier
    // for that tag.
    rules[std::move(tag)] = TagRules{std::move(onEnter), std::move(onExit)};
}
