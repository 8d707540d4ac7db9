/*
 * Runs an actor through one exchangeable state object. Start installs a PatrolState; from then on
 * Update and the trigger callbacks forward to the current state, which can use the targeting and
 * movement methods in return. These calls, and ChangeState itself, hold a StateCall, whose depth
 * counter decides when replaced states may be destroyed. The movement methods scale movementSpeed
 * by the frame time and leave z unchanged.
 */
#include "actors/Enemy.h"

#include "actors/PatrolState.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"

namespace {
constexpr float kHitPoints = 1.0f; ///< what one touch of a damage source takes
constexpr const char* kWalkBool = "walk";
constexpr const char* kDeathTrigger = "death";
constexpr const char* kDamageTrigger = "damage";
} // namespace

/// Marks a running state operation; replaced states are dropped when the outermost one
/// returns.
class Enemy::StateCall {
public:
    explicit StateCall(Enemy& e) : e_(e) { ++e_.stateCallDepth_; }
    ~StateCall() {
        // If Execute (depth 1) calls ChangeState (depth 2), the replaced state goes to retired_.
        // Leaving ChangeState lowers the depth to 1 and keeps it; leaving Update lowers it to 0
        // and frees it.
        if (--e_.stateCallDepth_ == 0)
            e_.retired_.clear();
    }
    // A copy would lower the depth a second time for a single increase.
    StateCall(const StateCall&) = delete;
    StateCall& operator=(const StateCall&) = delete;

private:
    Enemy& e_;
};

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

void Enemy::ChangeState(std::unique_ptr<IEnemyState> newState) {
    StateCall call(*this);
    if (currentState_)
        currentState_->Exit();
    // Parked rather than destroyed, since one of its own methods may still be on the call stack.
    // On the first change this parks a null pointer.
    retired_.push_back(std::move(currentState_));
    currentState_ = std::move(newState);
    if (currentState_)
        currentState_->Enter(*this);
}

bool Enemy::IsDead() const {
    return health <= 0.0f;
}

void Enemy::Start() {
    Character::Start();
    boxCollider = engine::Handle<engine::BoxCollider2D>(gameObject().get<engine::BoxCollider2D>());
    ChangeState(std::make_unique<PatrolState>());
}

engine::Routine Enemy::TakeDamage() {
    // With health 2, the first touch leaves 1 and plays the damage reaction, the second leaves 0
    // and fires the death trigger, and a third leaves -1 but execDeath keeps the trigger from
    // firing again.
    health -= kHitPoints;
    if (IsDead()) {
        if (!execDeath) {
            setAnimatorTrigger(kDeathTrigger);
            execDeath = true;
        }
        co_await engine::NextFrame{};
        co_return;
    }
    if (PlayAudioPlayer* sound = MySound.get())
        PlayAudioPlayer::play(sound->damage);
    setAnimatorTrigger(kDamageTrigger);
    flashDamage();
}

void Enemy::Death() {
    gameObject().destroy();
}

void Enemy::OnTriggerEnter(engine::Collider2D& other) {
    // The base class handles damage and healing first, so the state gets the contact afterwards.
    Character::OnTriggerEnter(other);
    if (currentState_) {
        StateCall call(*this);
        currentState_->OnTriggerEnter(other);
    }
}

void Enemy::OnTriggerExit(engine::Collider2D& other) {
    if (currentState_) {
        StateCall call(*this);
        currentState_->OnTriggerExit(other);
    }
}

void Enemy::Update() {
    // Health is tested here but not in the trigger callbacks, so a dead enemy's state stops
    // executing yet still receives contacts.
    if (IsDead() || TakingDamage || !currentState_)
        return;
    StateCall call(*this);
    currentState_->Execute();
}

bool Enemy::InMeleeRange() const {
    const engine::GameObject* t = Target.get();
    if (!t)
        return false;
    const engine::Vec2 d = t->transform.position().xy() - transform().position().xy();
    // The limit itself counts as in range: a target offset by (3, 4) is 5 away and is reached with
    // atackRange 5.
    return d.length() <= atackRange;
}

void Enemy::LookAtTarget() {
    const engine::GameObject* t = Target.get();
    if (!t)
        return;
    const float dx = t->transform.position().x - transform().position().x;
    // A target at x 2 and an enemy at x 5 give dx -3, so the enemy turns only if it faces right.
    if ((dx < 0.0f && facingRight) || (dx > 0.0f && !facingRight))
        ChangeDirection();
}

engine::Vec2 Enemy::GetDirection() const {
    return facingRight ? engine::Vec2{1.0f, 0.0f} : engine::Vec2{-1.0f, 0.0f};
}

void Enemy::Move() {
    if (isAttacking)
        return;
    setAnimatorBool(kWalkBool, true);
    const engine::Vec3 at = transform().position();
    const engine::Vec2 step = GetDirection() * (movementSpeed * engine::Time::deltaTime());
    transform().setPosition(engine::Vec3{at.xy() + step, at.z});
}

void Enemy::MoveTarget() {
    if (isAttacking)
        return;
    setAnimatorBool(kWalkBool, true);
    const engine::GameObject* t = Target.get();
    if (!t)
        return;
    const engine::Vec3 at = transform().position();
    const engine::Vec2 to = engine::Vec2::moveTowards(at.xy(), t->transform.position().xy(),
                                                      movementSpeed * engine::Time::deltaTime());
    transform().setPosition(engine::Vec3{to, at.z});
}

void Enemy::MoveUp() {
    if (isAttacking)
        return;
    const engine::Vec3 at = transform().position();
    transform().setPosition(
        engine::Vec3{at.x, at.y + movementSpeed * engine::Time::deltaTime(), at.z});
}

void Enemy::MoveDown() {
    if (isAttacking)
        return;
    const engine::Vec3 at = transform().position();
    transform().setPosition(
        engine::Vec3{at.x, at.y - movementSpeed * engine::Time::deltaTime(), at.z});
}

void Enemy::RemoveTarget() {
    // Cleared before the change, so the old state's Exit and the PatrolState's Enter both run
    // without a target.
    Target.reset();
    ChangeState(std::make_unique<PatrolState>());
}

void Enemy::ResetParameters() {
    if (engine::Animator* a = animator.get())
        a->resetAllToDefaults();
}
