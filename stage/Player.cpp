#include "stage/Player.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace {
/// Height at or below which the hero has fallen off the stage, world units.
constexpr float kFallHeight = -0.2f;
/// Tags of the stage the hero's contacts look at.
constexpr const char* kPlatformTag = "plataformas";
constexpr const char* kLadderTag = "escadas";
/// The scene its death leads to.
constexpr const char* kEndScene = "end";
/// Half a period of the invulnerability flashing (hidden, then shown), scaled seconds.
constexpr float kFlashHalfPeriod = 0.1f;
/// Gravity scale off and on a ladder.
constexpr float kLadderGravity = 0.0f;
constexpr float kNormalGravity = 1.0f;
/// What HandleInput's `button` means.
constexpr int kJumpButton = 0;
constexpr int kAttackButton = 1;
/// The argument of enableDisableHammer that starts a swing.
constexpr int kHammerShow = 0;

/// The hero cached by Instance(); a handle, so a destroyed hero is noticed.
engine::Handle<Player> cachedHero;
} // namespace

Player* Player::Instance() {
    Player* hero = cachedHero.get();
    if (!hero || !hero->isLive()) {
        hero = engine::Engine::exists()
                   ? engine::Engine::current().scene().findObjectOfType<Player>()
                   : nullptr;
        cachedHero = engine::Handle<Player>(hero);
    }
    return hero;
}

bool Player::IsDead() const {
    const bool dead = health <= 0.0f;
    if (dead)
        if (engine::Animator* a = animator.get())
            a->setBool("deathBool", true);
    return dead;
}

void Player::Start() {
    Character::Start();
    startPos = transform().position().xy();
    spriteRenderer = engine::Handle<engine::SpriteRenderer>(get<engine::SpriteRenderer>());
    body = engine::Handle<engine::Rigidbody2D>(get<engine::Rigidbody2D>());
    facingRight = true;
}

engine::Rigidbody2D* Player::rigidbody() const {
    return body.get();
}

void Player::Update() {
    if (TakingDamage || IsDead())
        return;
    if (transform().position().y <= kFallHeight)
        DeathHole();
    HandleInput(2);
}

void Player::FixedUpdate() {
    if (TakingDamage || IsDead())
        return;
    const engine::Input& in = engine::Engine::current().input();
    HandleMovement(in.axis(engine::Axis::Horizontal), in.axis(engine::Axis::Vertical));
}

void Player::HandleInput(int button) {
    const engine::Input& in = engine::Engine::current().input();
    // Jump: once until the next landing on a platform.
    if ((button == kJumpButton || in.keyDown(engine::Key::Space)) && !isJumping) {
        if (engine::Rigidbody2D* rb = rigidbody())
            rb->addForce({0.0f, jumpForce});
        if (MySound)
            PlayAudioPlayer::play(MySound->jump);
        setAnimatorTrigger("jump");
        resetWalkTrigger();
        isJumping = true;
    }
    // Melee: the swing and the hammer are driven by the attack animation.
    if ((button == kAttackButton || in.keyDown(engine::Key::X)) && !isAttacking) {
        setAnimatorTrigger("attack");
        if (MySound)
            PlayAudioPlayer::play(MySound->attack);
        isAttacking = true;
    }
    // Knife: facingRight stays true (the hero only mirrors its sprite), so it always
    // leaves with the rotation for facing right.
    if (in.keyDown(engine::Key::Z))
        attack(0);
}

void Player::resetWalkTrigger() {
    // One name is one parameter: a controller whose "walk" is the running boolean has no
    // trigger of that name to reset.
    const engine::Animator* a = animator.get();
    const engine::AnimatorController* c = a ? a->controllerData() : nullptr;
    const int i = c ? c->parameterIndex("walk") : -1;
    if (i >= 0 && c->parameters[std::size_t(i)].type == engine::ParameterType::Trigger)
        resetAnimatorTrigger("walk");
}

void Player::HandleMovement(float horizontal, float vertical) {
    engine::SpriteRenderer* sprite = spriteRenderer.get();
    if (horizontal > 0.0f || fixedPosL >= 1) {
        if (sprite)
            sprite->flipX = false;
        if (!isJumping)
            setAnimatorBool("walk", true);
    } else if (horizontal < 0.0f || fixedPosL != 0) {
        if (sprite)
            sprite->flipX = true;
        if (!isJumping)
            setAnimatorBool("walk", true);
    } else {
        setAnimatorTrigger("idle");
        setAnimatorBool("walk", false);
    }
    engine::Rigidbody2D* rb = rigidbody();
    if (!rb)
        return;
    rb->velocity = {movementSpeed * (float(fixedPosL) + horizontal), rb->velocity.y};
    if (OnLadder) {
        rb->velocity = {rb->velocity.x, climpSpeed * vertical};
        rb->gravityScale = kLadderGravity;
    } else {
        rb->gravityScale = kNormalGravity;
    }
}

void Player::HandleMovementMobile(int horizontal) {
    HandleMovement(float(horizontal), 0.0f);
}

void Player::enableDisableHammer(int value) {
    engine::GameObject* h = hammer.get();
    if (value == kHammerShow) {
        if (!h)
            return;
        // The hero faces left by mirroring its sprite only; the hammer goes to that side
        // too, or the swing would strike behind the hero.
        const bool left = spriteRenderer && spriteRenderer->flipX;
        h->transform.localPosition.x = std::fabs(h->transform.localPosition.x) * (left ? -1 : 1);
        if (auto* hs = h->get<engine::SpriteRenderer>())
            hs->flipX = left;
        h->setActive(true);
        return;
    }
    if (h)
        h->setActive(false);
    isAttacking = false;
}

void Player::DeathHole() {
    if (engine::Rigidbody2D* rb = rigidbody())
        rb->velocity = {};
    if (MySound)
        PlayAudioPlayer::play(MySound->death);
    setAnimatorTrigger("idle");
    transform().setPosition(startPos);
    startRoutine(TakeDamage());
}

engine::Routine Player::TakeDamage() {
    if (immortal)
        co_return;
    health -= 1.0f;
    if (IsDead())
        co_return;
    setAnimatorTrigger("damage");
    if (MySound)
        PlayAudioPlayer::play(MySound->damage);
    immortal = true;
    startRoutine(IndicateImmortal());
    co_await engine::WaitSeconds{immortalTime};
    immortal = false;
}

engine::Routine Player::IndicateImmortal() {
    while (immortal) {
        if (engine::SpriteRenderer* s = spriteRenderer.get())
            s->setEnabled(false);
        co_await engine::WaitSeconds{kFlashHalfPeriod};
        if (engine::SpriteRenderer* s = spriteRenderer.get())
            s->setEnabled(true);
        co_await engine::WaitSeconds{kFlashHalfPeriod};
    }
}

void Player::Death() {
    resetAnimatorTrigger("death");
    engine::Engine::current().loadScene(kEndScene);
}

void Player::OnCollisionEnter(engine::Collider2D& other) {
    if (other.gameObject().tag == kPlatformTag)
        isJumping = false;
    ladderContact(other, true);
}

void Player::OnCollisionExit(engine::Collider2D& other) {
    ladderContact(other, false);
}

void Player::OnTriggerEnter(engine::Collider2D& other) {
    Character::OnTriggerEnter(other);
    ladderContact(other, true);
}

void Player::OnTriggerExit(engine::Collider2D& other) {
    ladderContact(other, false);
}

void Player::ladderContact(engine::Collider2D& other, bool touching) {
    if (other.gameObject().tag == kLadderTag)
        OnLadder = touching;
}
