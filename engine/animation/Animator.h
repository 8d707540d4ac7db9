#pragma once
// Plays an animation controller (see AnimatorController.h for the file format) on its object:
// shows the current state's frames on the SpriteRenderer of the same object, takes
// transitions when their conditions hold, and calls the animation events of the clip on the
// object's components. The game drives it through named parameters:
//
//     auto* anim = get<engine::Animator>();
//     anim->setBool("walk", true);
//     anim->setTrigger("death");          // consumed by the transition it fires
//     if (anim->isInState("Die") && anim->normalizedTime() >= 1) ...
//
//     anim->play("Explode");               // straight into a state, from its first frame
//     anim->speed = 0;                     // freezes the pose
//
// Animators advance in the animation phase of the frame with scaled time, so a paused game
// holds them and double speed doubles them (AnimationSystem::update); unscaledTime lets one
// play on while the game is paused. A controller that cannot be loaded is logged with its
// file, JSON pointer and reason; the animator then does nothing and its getters return the
// type's zero.

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteRenderer;

class Animator : public Component {
public:
    std::string controller;    ///< resource path ("animations/demo/walker.json"; ".json" optional)
    float speed = 1.0f;        ///< playback multiplier: 0 freezes the pose (transitions still run)
    bool unscaledTime = false; ///< advance with real time: plays on while the game is paused

    // ---- Parameters ----------------------------------------------------------------------
    // An unknown name, or a name of another type, is reported once per animator and ignored.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition that names it is taken, or reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    /// Puts every bool, float and int parameter back to the controller's default. Triggers
    /// are left as they are (resetTrigger clears one).
    void resetAllToDefaults();

    // ---- States --------------------------------------------------------------------------
    /// The current state's name; empty when no controller is loaded.
    std::string_view currentStateName() const;
    bool isInState(std::string_view stateName) const;
    /// Enters `stateName` at once, from the start of its clip.
    void play(std::string_view stateName);
    /// How far the current clip has played: 0 at entry, 1 at its end, 2.5 halfway through
    /// the third pass of a loop. A state with a clip of length 0 reports 1.
    float normalizedTime() const;
    /// Seconds of clip time played in the current state.
    float stateTime() const;

    /// The loaded controller (shared, read-only), or nullptr.
    const AnimatorController* controllerData() const;
    /// Switches to another controller file: parameters and state start afresh.
    void setController(const std::string& path);

    /// Advances by `dt` scaled seconds: plays the clip and shows the frame it reached, fires
    /// the events and onEnd it passed (all of them, in order, even when dt spans several
    /// frames or loops), then takes at most one transition. Called by AnimationSystem in the
    /// animation phase; does nothing when dt is 0 (paused).
    void advance(float dt);

    /// Loads the controller and enters its default state.
    void Awake() override;
    /// Registers with the animation system while enabled and active.
    void OnEnable() override;
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("controller", &Animator::controller)
            .field("speed", &Animator::speed)
            .field("unscaledTime", &Animator::unscaledTime);
    }

private:
    /// Loads the controller on first use (Awake, or an earlier call from another component),
    /// and again after `controller` was changed.
    void ensureLoaded() const;
    /// Loads the controller; false (reported once when none is set) without one.
    bool ready(const char* operation) const;
    void load();
    void enter(int state);
    void showFrame();
    void fireEvents(const AnimatorController& ctrl, const AnimatorState& s, double from, double to);
    void call(const AnimatorController& ctrl, const AnimatorState& s, const AnimationCall& c);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool tryTransitions();
    /// The value slot of parameter `name` of `type`, or nullptr (reported once).
    ParameterValue* slot(std::string_view name, ParameterType type, const char* operation);
    const ParameterValue* slot(std::string_view name, ParameterType type,
                               const char* operation) const;
    void warnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> ctrl_;
    std::vector<ParameterValue> values_;
    int state_ = -1;
    double time_ = 0.0;     ///< clip seconds since the state was entered
    bool fromStart_ = true; ///< events at time 0 are still due
    unsigned entries_ = 0;  ///< counts state entries, to notice a change made by an event
    int shownState_ = -1;
    int shownFrame_ = -1;
    bool loadTried_ = false;
    std::string loadedFor_; ///< the `controller` value last loaded
    Handle<SpriteRenderer> sprite_;
    mutable std::vector<std::string> warned_;
};

} // namespace engine
