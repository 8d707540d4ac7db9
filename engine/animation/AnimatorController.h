#pragma once
// An animation controller: named parameters, states that show sprite frames, transitions
// between states on parameter conditions, and animation events. Loaded once per file from
// content/animations/ (AnimationSystem::controller) and shared by every Animator that uses it;
// the per-object values live in the Animator.
//
// File format (every key except the ones marked optional is required):
//   {
//     "parameters": [                                   optional, in this order
//       { "name": "walk",  "type": "bool",    "default": false },   default optional
//       { "name": "speed", "type": "float",   "default": 1.0 },
//       { "name": "hits",  "type": "int",     "default": 0 },
//       { "name": "death", "type": "trigger" }                      a trigger has no default
//     ],
//     "defaultState": "Idle",                           optional: the first state
//     "states": [
//       { "name": "Idle",
//         "frames": ["art/enemies/enemy_00_goblin_front_left_0.svg", ...],  optional: pictures
//         "frameRate": 8,                               optional, frames per second (8)
//         "loop": true,                                 optional (true)
//         "length": 0.5,                                optional, seconds: only for a state
//                                                       without frames (its clip length)
//         "speed": 1.0,                                 optional, playback multiplier (1)
//         "speedParameter": "speed",                    optional, a float parameter that
//                                                       multiplies the playback speed
//         "events": [                                   optional; each gives one of
//           { "frame": 2, "function": "makeDamage" },   the frame (0 = first) it starts with,
//           { "time": 0.25, "function": "Step" },       seconds into the clip, or
//           { "normalizedTime": 0.5, "function": "Hit", "int": 2 }      0..1 of the clip
//         ],                                            a looping clip calls them every pass
//         "onEnd": "Finished",                          optional: a non-looping clip calls
//                                                       this (or {"function":..,"int":..})
//                                                       once when it reaches its end
//         "transitions": [ <transition>, ... ] }        optional, tried in order
//     ],
//     "anyState": [ <transition>, ... ]                 optional, tried before the state's own
//   }
// A transition:
//   { "to": "Walk",
//     "conditions": [                                   optional: all must hold (none: always)
//       { "parameter": "walk",  "op": "==", "value": true },   bool: == or !=
//       { "parameter": "speed", "op": ">",  "value": 0.5 },    float, int: >, <, ==, !=
//       { "parameter": "death" }                               trigger: is set
//     ],
//     "exitTime": 0.9,                                  optional: only once the clip has played
//                                                       this far (normalised; 2.0 = two passes)
//     "canTransitionToSelf": false }                    optional, for "anyState" (false)
// An animator takes at most one transition per frame. When a transition is taken, the
// triggers named in its conditions are consumed; until then a trigger stays set. Events call
// the named operation (declared with TypeBuilder::method) on every component of the object
// through GameObject::sendMessage, with "int" as its argument when given. Unknown keys are
// refused, so a misspelt key is reported instead of silently ignored.

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

enum class ParameterType { Bool, Float, Int, Trigger };

/// The value of one parameter; only the member of the parameter's type is used (a trigger
/// uses `flag`: set or not).
struct ParameterValue {
    bool flag = false;
    int integer = 0;
    float number = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    ParameterValue defaultValue{};
};

enum class ConditionOp { Equal, NotEqual, Greater, Less, TriggerSet };

struct TransitionCondition {
    int parameter = -1; ///< index into AnimatorController::parameters
    ConditionOp op = ConditionOp::TriggerSet;
    ParameterValue value{}; ///< compared with the parameter's value
};

struct AnimatorTransition {
    int to = -1; ///< index into AnimatorController::states
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime; ///< normalised clip time the state must have reached
    bool canTransitionToSelf = false;
};

/// A call made by the animation: `function` on the object's components, with `arg` if given.
struct AnimationCall {
    std::string function;
    std::optional<int> arg;
};

struct AnimationEvent {
    float time = 0.0f; ///< seconds into the clip (normalised times are converted on load)
    AnimationCall call;
};

struct AnimatorState {
    std::string name;
    std::vector<std::string> frames; ///< picture resource paths, shown in order
    float frameRate = 8.0f;          ///< frames per second
    bool loop = true;
    float length = 0.0f;                ///< clip length, seconds (frames / frameRate when framed)
    float speed = 1.0f;                 ///< playback multiplier of this state
    int speedParameter = -1;            ///< float parameter multiplying the speed, or -1
    std::vector<AnimationEvent> events; ///< sorted by time
    std::optional<AnimationCall> onEnd;
    std::vector<AnimatorTransition> transitions;

    /// The frame shown `seconds` into the clip (wrapped for a loop, held at the last frame
    /// otherwise); -1 when the state has no frames.
    int frameAt(float seconds) const;
};

class AnimatorController {
public:
    std::string path; ///< resource path of the file, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int defaultState = 0;

    /// Index of the parameter or state named `name`, or -1.
    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    /// Reads a controller from its JSON. `resources`, when given, is used to check that every
    /// frame's picture exists. Throws ContentError "path: /json/pointer: reason".
    static AnimatorController parse(const nlohmann::json& j, const std::string& path,
                                    const Resources* resources);
};

} // namespace engine
