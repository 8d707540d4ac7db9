/*
 * Shows frost and bubbles on an enemy for as long as something keeps renewing them. Callers get
 * the component through of(), and each mark call stamps the current frame; refresh, run at every
 * stamp and every Update, weighs the stamps and the enemy's own state and switches the mark
 * objects. Nothing has to end a mark: it goes out once its stamp is too old. Mark objects are made
 * when first needed, then hidden and shown again.
 */
#include "towers/StatusMarks.h"

#include "actors/Enemy.h"
#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <unordered_map>

namespace {
// The limit itself still counts: with a grace of 2, a stamp from frame 100 holds through frame 102
// and lapses at 103.
bool renewed(long long frame) {
    return engine::Time::frameCount() - frame <= StatusMarks::kGraceFrames;
}
/// The marks `of` found or added, by their object; an entry goes with its component.
std::unordered_map<const engine::GameObject*, StatusMarks*>& known() {
    static std::unordered_map<const engine::GameObject*, StatusMarks*> marks;
    return marks;
}
} // namespace

StatusMarks::~StatusMarks() {
    if (knownOn_) {
        auto it = known().find(knownOn_);
        // The entry may by now belong to a newer component on the same object, so it is erased
        // only if it still names this one.
        if (it != known().end() && it->second == this)
            known().erase(it);
    }
}

StatusMarks& StatusMarks::of(engine::GameObject& enemy) {
    auto [it, added] = known().try_emplace(&enemy, nullptr);
    // A new entry holds null until the end of this function, so added must be tested before the
    // pointer is followed.
    if (!added && it->second->isLive() && &it->second->gameObject() == &enemy)
        return *it->second;
    // Not asked for before, or the one remembered is being destroyed: the first live one
    // on the object, as GameObject::get finds it.
    StatusMarks* marks = enemy.get<StatusMarks>();
    if (!marks)
        marks = enemy.add<StatusMarks>();
    // A component remembered under another object gives up that entry, so it stands under one key
    // and the destructor can clear it. Erasing another key leaves the iterator valid.
    if (marks->knownOn_ && marks->knownOn_ != &enemy)
        known().erase(marks->knownOn_);
    marks->knownOn_ = &enemy;
    it->second = marks;
    return *marks;
}

void StatusMarks::markSlowed() {
    slowedFrame = engine::Time::frameCount();
    refresh();
}

void StatusMarks::markPoisoned() {
    poisonedFrame = engine::Time::frameCount();
    refresh();
}

bool StatusMarks::slowed() const {
    return renewed(slowedFrame);
}

bool StatusMarks::poisoned() const {
    return renewed(poisonedFrame);
}

// Needed for marks to go out: once the stamps stop, no other call reaches refresh.
void StatusMarks::Update() {
    refresh();
}

// Looks the component up again when the kept one is gone or being destroyed, and remembers what it
// finds, which may be nothing.
template <class T> T* StatusMarks::first(engine::Handle<T>& kept) const {
    if (T* c = kept.get(); c && c->isLive())
        return c;
    T* found = get<T>();
    kept = engine::Handle<T>(found);
    return found;
}

// Missing parts do not hide the marks: without an Enemy the object counts as alive, without a
// sprite as visible.
bool StatusMarks::enemyShown() const {
    if (const Enemy* e = first(enemy_); e && e->IsDead())
        return false;
    const auto* sprite = first(sprite_);
    return !sprite || (sprite->enabled() && sprite->visible);
}

void StatusMarks::refresh() {
    const bool shown = gameObject().isLive() && enemyShown();
    show(frost_, frostMarks, kFrostName, shown && slowed());
    show(bubbles_, poisonBubbles, kBubblesName, shown && poisoned());
}

void StatusMarks::show(engine::Handle<engine::GameObject>& mark, const engine::TemplateRef& t,
                       const char* name, bool on) {
    if (!on) {
        if (mark.exists() && mark->activeSelf())
            mark->setActive(false);
        return;
    }
    // A mark that was destroyed or could not be made is tried again at each refresh that wants it.
    if (!mark.exists())
        mark = engine::Handle<engine::GameObject>(make(t, name));
    engine::GameObject* o = mark.get();
    if (!o)
        return;
    if (!o->activeSelf())
        o->setActive(true);
    // Just in front of the enemy, which keeps its order by its height on the field.
    const auto* own = first(sprite_);
    auto* sprite = o->get<engine::SpriteRenderer>();
    if (own && sprite) {
        sprite->sortingLayer = own->sortingLayer;
        sprite->order = own->order + 1;
    }
}

engine::GameObject* StatusMarks::make(const engine::TemplateRef& t, const char* name) {
    engine::GameObject* o = nullptr;
    try {
        o = scene().instantiate(t, transform().position(), &gameObject());
    } catch (const std::exception& e) {
        // Those repeated tries would fill the log, so one failure is reported per component.
        if (!reportedMissing_)
            spdlog::error("StatusMarks on '{}': the mark template '{}' cannot be made: {}; the "
                          "enemy shows no {}",
                          gameObject().path(), t.path(), e.what(), name);
        reportedMissing_ = true;
        return nullptr;
    }
    if (!o)
        return nullptr;
    o->name = name;
    // Sized and placed by the enemy's picture.
    engine::Vec2 size{kDesignEnemyWidth, kDesignEnemyWidth};
    if (auto* own = get<engine::SpriteRenderer>())
        if (const engine::Sprite* picture = own->picture())
            size = picture->worldSize();
    // The marks are designed for an enemy kDesignEnemyWidth wide: a picture 1.5 times that width
    // gives k = 1.5, and without a picture k is 1.
    const float k = size.x / kDesignEnemyWidth;
    const bool frost = std::string_view(name) == kFrostName;
    // Offsets are shares of the picture's width and height, so a mark keeps its place on larger
    // and smaller enemies.
    const engine::Vec2 at = frost ? engine::Vec2{kFrostX * size.x, kFrostY * size.y}
                                  : engine::Vec2{kBubblesX * size.x, kBubblesY * size.y};
    o->transform.localPosition = engine::Vec3{at.x, at.y, 0.0f};
    o->transform.localScale = engine::Vec3{k, k, 1.0f};
    // Both tweens run back and forth without end, so a mark shown again needs no new one; the bob
    // is scaled by k like the mark itself.
    if (frost)
        engine::Tween::fade(*o, kFrostPulseOpacity, kFrostPulseSeconds)
            .ease(engine::Ease::InOutSine)
            .loopYoyo();
    else
        engine::Tween::move(*o, at + engine::Vec2{0.0f, kBubblesBob * k}, kBubblesBobSeconds)
            .ease(engine::Ease::InOutSine)
            .loopYoyo();
    return o;
}
