/*
 * Plays a shared, read-only controller on one object, while the parameter values, current state
 * and clip time stay private to this component. A step in advance moves the clock, shows the frame
 * reached, fires the clip events passed and then tries the transitions. Both play and a taken
 * transition go through enter, which restarts the clock and counts the entry, so that a running
 * event loop can tell that its clip was left. Loading is lazy: calls that need the controller go
 * through ensureLoaded first, and load rebuilds the values and state from the file.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
/// At most this many passes of a looping clip are played in one step; a longer step (a huge
/// speed on a tiny clip) skips the rest rather than stalling the frame.
constexpr long long kMaxLoopPassesPerStep = 1000;

const char* typeName(ParameterType t) {
    switch (t) {
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Float:
        return "float";
    case ParameterType::Int:
        return "int";
    case ParameterType::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

// ---- Loading -----------------------------------------------------------------------------

void Animator::Awake() {
    ensureLoaded();
}

// The system keeps a plain pointer to this component, so OnDisable has to take it out again before
// the component goes away. Both hooks do nothing when no engine exists.
void Animator::OnEnable() {
    if (Engine::exists())
        Engine::current().animation().add(this);
}

void Animator::OnDisable() {
    if (Engine::exists())
        Engine::current().animation().remove(this);
}

// Compares the public path with the one last tried, so assigning the field is enough to switch
// controllers. The old values and state stay in place until the next call that passes through
// here.
void Animator::ensureLoaded() const {
    // Loading is a cache fill; the const getters may trigger it. A controller path changed
    // by code (or set after the component was added) is picked up at the next use.
    if (!loadTried_ || controller != loadedFor_)
        const_cast<Animator*>(this)->load();
}

void Animator::load() {
    // Both marks are set before anything can fail. Otherwise ensureLoaded would try a bad path
    // again, and log it again, at each getter call and each frame.
    loadTried_ = true;
    loadedFor_ = controller;
    ctrl_.reset();
    values_.clear();
    state_ = -1;
    // Indices mean nothing across controllers: state 0, frame 0 of the new one may be another
    // picture than state 0, frame 0 of the old one. Without this reset showFrame would take it as
    // already shown.
    shownState_ = shownFrame_ = -1;
    if (controller.empty())
        return; // reported by the first call that needs it
    if (!Engine::exists())
        return;
    try {
        ctrl_ = Engine::current().animation().controller(controller);
    } catch (const std::exception& e) {
        spdlog::error("{}: the animator does nothing, its controller cannot be loaded: {}",
                      describe(), e.what());
        return;
    }
    // One value per parameter, in the controller's order, so an index from parameterIndex or from
    // a condition fits both lists. This must be filled before the animator advances, since
    // speedParameter and the conditions index it unchecked.
    for (const auto& p : ctrl_->parameters)
        values_.push_back(p.defaultValue);
    sprite_ = gameObject().get<SpriteRenderer>();
    enter(ctrl_->defaultState);
}

// Loads even when the path is unchanged, which puts the parameters back to their defaults and
// enters the default state again.
void Animator::setController(const std::string& path) {
    controller = path;
    load();
}

// Guards the calls that need a controller. Only an unset path is reported here, because load has
// already logged a file that failed.
bool Animator::ready(const char* operation) const {
    ensureLoaded();
    if (ctrl_)
        return true;
    if (controller.empty())
        warnOnce("-", std::string(operation) +
                          ": no animation controller is set; set the Animator's \"controller\" "
                          "field to a file under animations/");
    return false;
}

const AnimatorController* Animator::controllerData() const {
    ensureLoaded();
    return ctrl_.get();
}

// ---- Parameters --------------------------------------------------------------------------

void Animator::warnOnce(const std::string& key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end())
        return;
    warned_.push_back(key);
    spdlog::warn("{}: {}", describe(), message);
}

// Finds a value by name and checks its type, so that the setters and getters touch the right
// member of ParameterValue. The pointer leads into values_, which load clears, so it must not be
// kept across a call that may load.
const ParameterValue* Animator::slot(std::string_view name, ParameterType type,
                                     const char* operation) const {
    if (!ready(operation))
        return nullptr;
    const int i = ctrl_->parameterIndex(name);
    if (i < 0) {
        warnOnce("?" + std::string(name), std::string(operation) + ": controller " + ctrl_->path +
                                              " has no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    if (ctrl_->parameters[i].type != type) {
        warnOnce("!" + std::string(name), std::string(operation) + ": parameter \"" +
                                              std::string(name) + "\" of " + ctrl_->path +
                                              " is a " + typeName(ctrl_->parameters[i].type) +
                                              ", not a " + typeName(type));
        return nullptr;
    }
    return &values_[i];
}

// Adds const to reach the other overload, then takes it off the result. This is sound because the
// object itself is not const here.
ParameterValue* Animator::slot(std::string_view name, ParameterType type, const char* operation) {
    return const_cast<ParameterValue*>(std::as_const(*this).slot(name, type, operation));
}

void Animator::setBool(std::string_view name, bool value) {
    if (auto* v = slot(name, ParameterType::Bool, "setBool"))
        v->flag = value;
}
bool Animator::getBool(std::string_view name) const {
    const auto* v = slot(name, ParameterType::Bool, "getBool");
    return v && v->flag;
}
void Animator::setFloat(std::string_view name, float value) {
    if (auto* v = slot(name, ParameterType::Float, "setFloat"))
        v->number = value;
}
float Animator::getFloat(std::string_view name) const {
    const auto* v = slot(name, ParameterType::Float, "getFloat");
    return v ? v->number : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (auto* v = slot(name, ParameterType::Int, "setInteger"))
        v->integer = value;
}
int Animator::getInteger(std::string_view name) const {
    const auto* v = slot(name, ParameterType::Int, "getInteger");
    return v ? v->integer : 0;
}
void Animator::setTrigger(std::string_view name) {
    if (auto* v = slot(name, ParameterType::Trigger, "setTrigger"))
        v->flag = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (auto* v = slot(name, ParameterType::Trigger, "resetTrigger"))
        v->flag = false;
}
bool Animator::isTriggerSet(std::string_view name) const {
    const auto* v = slot(name, ParameterType::Trigger, "isTriggerSet");
    return v && v->flag;
}

// Uses ensureLoaded rather than ready, so calling this without a controller is silent.
void Animator::resetAllToDefaults() {
    ensureLoaded();
    if (!ctrl_)
        return;
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (ctrl_->parameters[i].type != ParameterType::Trigger)
            values_[i] = ctrl_->parameters[i].defaultValue;
}

// ---- States ------------------------------------------------------------------------------

std::string_view Animator::currentStateName() const {
    ensureLoaded();
    return state_ >= 0 ? std::string_view(ctrl_->states[state_].name) : std::string_view{};
}

bool Animator::isInState(std::string_view stateName) const {
    return state_ >= 0 && currentStateName() == stateName;
}

void Animator::play(std::string_view stateName) {
    if (!ready("play"))
        return;
    const int i = ctrl_->stateIndex(stateName);
    if (i < 0) {
        warnOnce("#" + std::string(stateName), "play: controller " + ctrl_->path +
                                                   " has no state \"" + std::string(stateName) +
                                                   "\"");
        return;
    }
    enter(i);
}

// Clip time is not wrapped or stopped at the end, so a clip that does not loop goes on past 1:
// 0.75 s into a 0.5 s clip gives 1.5. Test for the end with >= 1, not with equality.
float Animator::normalizedTime() const {
    ensureLoaded();
    if (state_ < 0)
        return 0.0f;
    const float length = ctrl_->states[state_].length;
    return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

float Animator::stateTime() const {
    ensureLoaded();
    return static_cast<float>(time_);
}

// The one way into a state, also used to restart the current one. Parameters are left alone. The
// entry count goes up even when the state number stays the same, which is how fireEvents notices a
// restart.
void Animator::enter(int state) {
    state_ = state;
    time_ = 0.0;
    fromStart_ = true;
    ++entries_;
    showFrame();
}

void Animator::showFrame() {
    if (state_ < 0)
        return;
    const AnimatorState& s = ctrl_->states[state_];
    const int frame = s.frameAt(static_cast<float>(time_));
    // A state without frames gives -1 and leaves the last picture standing. The second test spares
    // the renderer a repeated setSprite while the same frame lasts.
    if (frame < 0 || (frame == shownFrame_ && state_ == shownState_))
        return;
    if (!sprite_)
        sprite_ = gameObject().get<SpriteRenderer>(); // added after the animator
    if (SpriteRenderer* r = sprite_.get()) {
        r->setSprite(s.frames[frame]);
        shownState_ = state_;
        shownFrame_ = frame;
    } else if (time_ > 0) { // not at entry: the object may still be being put together
        warnOnce("sprite", "controller " + ctrl_->path +
                               " shows frames but the object has no SpriteRenderer; add one "
                               "to see the animation");
    }
}

// ---- Playing -----------------------------------------------------------------------------

void Animator::advance(float dt) {
    // Written as a negated test so that a NaN step is turned away too, before it could spoil time_
    // for good.
    if (!(dt > 0))
        return;
    ensureLoaded();
    if (!ctrl_ || state_ < 0)
        return;
    // Held for the step: an event may switch the controller while its clip is being played.
    const std::shared_ptr<const AnimatorController> playing = ctrl_;
    const AnimatorState& s = playing->states[state_];
    // The three factors multiply: with dt 0.1, speed 2, a state speed of 0.5 and a parameter value
    // of 3, the clip moves 0.3 s.
    float rate = speed * s.speed;
    if (s.speedParameter >= 0)
        rate *= values_[s.speedParameter].number;
    // A rate of 0 or below holds the clip still, it does not play backwards. Events due at time 0
    // then wait until the rate rises, but transitions are still tried below.
    if (rate > 0) {
        const double from = time_;
        time_ += static_cast<double>(dt) * rate;
        // The picture first, so that an event placed on a frame sees that frame shown.
        showFrame();
        fireEvents(*playing, s, from, time_);
    }
    // Comes after the events, so conditions see the new clip time and parameters that an event has
    // just set.
    tryTransitions();
}

// Calls what lies in the step from `from` to `to`. Both are copies, so an event that restarts the
// clip and resets time_ does not move the window.
void Animator::fireEvents(const AnimatorController& ctrl, const AnimatorState& s, double from,
                          double to) {
    const unsigned entry = entries_;
    // A call may change the state (play, setController) or switch the animator off: the rest
    // of this clip's calls are then no longer due.
    auto stillHere = [&] { return entries_ == entry && isActiveAndEnabled(); };
    // The window leaves out its start, so that an event exactly on the border of two steps fires
    // once; only the first step after entry includes it. The flag is cleared before any call,
    // because a call may enter a state and set it again for that state.
    const bool includeFrom = fromStart_;
    fromStart_ = false;
    auto due = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };

    const double length = s.length;
    if (!(length > 0)) {
        // A clip of length 0 ends as soon as it is played.
        if (!s.loop && s.onEnd && includeFrom)
            call(ctrl, s, *s.onEnd);
        return;
    }
    if (!s.loop) {
        for (const auto& e : s.events)
            if (due(e.time)) {
                call(ctrl, s, e.call);
                if (!stillHere())
                    return;
            }
        // True in a single step per entry: for a 0.5 s clip, 0.4 to 0.6 ends it, and the next step
        // starts beyond the end. Events at the very end have been called before this.
        if (s.onEnd && from < length && to >= length)
            call(ctrl, s, *s.onEnd);
        return;
    }
    // Passes are counted from entry, and an event's absolute time is pass * length + its own time.
    // With a 0.5 s clip and an event at 0.1, a step from 0.4 to 1.2 covers passes 0 to 2 and fires
    // at 0.6 and 1.1; the one at 0.1 is already past.
    const long long first = static_cast<long long>(std::floor(from / length));
    const long long last =
        std::min(static_cast<long long>(std::floor(to / length)), first + kMaxLoopPassesPerStep);
    for (long long pass = first; pass <= last; ++pass)
        for (const auto& e : s.events)
            if (due(static_cast<double>(pass) * length + e.time)) {
                call(ctrl, s, e.call);
                if (!stillHere())
                    return;
            }
}

// An exception from a handler is logged and ends here, so the rest of the step goes on. It returns
// before the receiver check, since a component was reached or the count is unknown.
void Animator::call(const AnimatorController& ctrl, const AnimatorState& s,
                    const AnimationCall& c) {
    int receivers = 0;
    try {
        receivers = gameObject().sendMessage(c.function, c.arg);
    } catch (const std::exception& e) {
        spdlog::error("{}: animation event \"{}\" of state \"{}\" ({}) failed: {}", describe(),
                      c.function, s.name, ctrl.path, e.what());
        return;
    }
    if (receivers == 0)
        warnOnce("@" + c.function,
                 "animation event \"" + c.function + "\" of " + ctrl.path +
                     " reached no component: declare it with TypeBuilder::method on a "
                     "component of this object");
}

// Everything must hold at once; a transition with neither exitTime nor conditions holds at the
// first try. It only reads, so a trigger stays set when another condition fails.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    if (t.exitTime && normalizedTime() < *t.exitTime)
        return false;
    for (const auto& c : t.conditions) {
        const ParameterValue& v = values_[c.parameter];
        const ParameterType type = ctrl_->parameters[c.parameter].type;
        bool holds = false;
        switch (c.op) {
        case ConditionOp::TriggerSet:
            holds = v.flag;
            break;
        case ConditionOp::Equal:
        case ConditionOp::NotEqual: {
            const bool same = type == ParameterType::Bool  ? v.flag == c.value.flag
                              : type == ParameterType::Int ? v.integer == c.value.integer
                                                           : v.number == c.value.number;
            // One comparison serves both operators: for 3 against 3, `same` is true, so == holds
            // and != does not. Floats are compared exactly.
            holds = same == (c.op == ConditionOp::Equal);
            break;
        }
        case ConditionOp::Greater:
            holds = type == ParameterType::Int ? v.integer > c.value.integer
                                               : v.number > c.value.number;
            break;
        case ConditionOp::Less:
            holds = type == ParameterType::Int ? v.integer < c.value.integer
                                               : v.number < c.value.number;
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// List order is priority: anyState first, then the current state's own list, and the first that
// holds wins. Returning after one keeps a ring of transitions that hold from looping within a
// step.
bool Animator::tryTransitions() {
    if (state_ < 0)
        return false;
    auto take = [&](const AnimatorTransition& t) {
        for (const auto& c : t.conditions)
            if (c.op == ConditionOp::TriggerSet)
                values_[c.parameter].flag = false; // consumed
        enter(t.to);
    };
    // A target that is already current is skipped unless allowed, or a lasting condition such as a
    // bool would restart the clip at each step.
    for (const auto& t : ctrl_->anyState)
        if ((t.to != state_ || t.canTransitionToSelf) && conditionsHold(t)) {
            take(t);
            return true;
        }
    for (const auto& t : ctrl_->states[state_].transitions)
        if (conditionsHold(t)) {
            take(t);
            return true;
        }
    return false;
}

} // namespace engine
