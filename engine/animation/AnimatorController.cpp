/*
 * Turns the JSON of an animation controller into checked data that can be played without further
 * tests. Names are resolved to list indices, event positions given as frame, seconds or fraction
 * all become seconds, and the first problem ends the work with a ContentError. The order of parse
 * matters: parameters first, then the names of the states, then their contents, and last the
 * transitions from any state and the default state, since the later parts look up the earlier
 * ones. The frame and name lookups defined here also serve playback.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {

using nlohmann::json;

namespace {

constexpr float kDefaultFrameRate = 8.0f; ///< frames per second when a state gives none
// At 8 frames per second this slack is 0.0000125 s, far too short to see but enough to cover a
// rounding error.
constexpr float kFrameSlack = 1e-4f;      ///< of a frame, see AnimatorState::frameAt

/// Reads one controller file, naming the file and the JSON pointer in every error.
class Reader {
public:
    // Keeps a reference to the name, not a copy, so the string must outlive the reader. In parse
    // it is the caller's path argument.
    explicit Reader(const std::string& file) : file_(file) {}

    // Throws and never returns, which the callers rely on: they use a value right after its check,
    // and parameterType has no return after its last call. An empty pointer, the root of the file,
    // is written as "/".
    [[noreturn]] void fail(const std::string& pointer, const std::string& reason) const {
        throw ContentError(file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + reason);
    }

    void requireObject(const json& j, const std::string& ptr, const char* what) const {
        if (!j.is_object())
            fail(ptr, std::string("expected ") + what + " (a JSON object)");
    }

    // Makes a misspelt key an error instead of a setting that silently does nothing. The message
    // lists the keys that would have been accepted.
    void onlyKeys(const json& j, const std::string& ptr,
                  std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : j.items()) {
            if (std::find(known.begin(), known.end(), key) != known.end())
                continue;
            std::string list;
            for (std::string_view k : known)
                list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
            fail(ptr + "/" + key, "unknown key \"" + key + "\" (known: " + list + ")");
        }
    }

    // Gives nullptr for an absent key, so callers can tell "not given" from a given value. The
    // pointer leads into the parsed JSON and lasts as long as that does.
    const json* find(const json& obj, const char* key) const {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    std::string text(const json& obj, const std::string& ptr, const char* key) const {
        const json* v = find(obj, key);
        if (!v)
            fail(ptr, std::string("missing \"") + key + "\"");
        if (!v->is_string() || v->get<std::string>().empty())
            fail(ptr + "/" + key, "expected a non-empty text");
        return v->get<std::string>();
    }

    // The fallback is used only when the key is absent; a value of the wrong kind is an error.
    // Whole numbers are accepted and become floats. Ranges are left to the caller.
    float number(const json& obj, const std::string& ptr, const char* key, float fallback) const {
        const json* v = find(obj, key);
        if (!v)
            return fallback;
        if (!v->is_number())
            fail(ptr + "/" + key, "expected a number");
        return v->get<float>();
    }

    bool boolean(const json& obj, const std::string& ptr, const char* key, bool fallback) const {
        const json* v = find(obj, key);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            fail(ptr + "/" + key, "expected true or false");
        return v->get<bool>();
    }

    // An absent list comes back as nullptr and an empty one as a list of size 0. Most callers
    // treat both as nothing to read, but anything other than a list is refused.
    const json* list(const json& obj, const std::string& ptr, const char* key) const {
        const json* v = find(obj, key);
        if (v && !v->is_array())
            fail(ptr + "/" + key, "expected a list");
        return v;
    }

private:
    const std::string& file_;
};

// The pointer passed in already ends in "/type", so it is used for the error as it stands.
ParameterType parameterType(const Reader& r, const std::string& ptr, const std::string& name) {
    if (name == "bool")
        return ParameterType::Bool;
    if (name == "float")
        return ParameterType::Float;
    if (name == "int")
        return ParameterType::Int;
    if (name == "trigger")
        return ParameterType::Trigger;
    r.fail(ptr, "unknown parameter type \"" + name +
                    "\" (use \"bool\", \"float\", \"int\" or \"trigger\")");
}

/// Reads a value of the parameter's type.
ParameterValue readValue(const Reader& r, const json& v, const std::string& ptr,
                         ParameterType type) {
    // Only the member that belongs to the type is filled, and the others keep their initial
    // values. Readers must therefore choose the member by the parameter's type, as
    // Animator::conditionsHold does.
    ParameterValue out;
    switch (type) {
    case ParameterType::Bool:
    // Listed with bool because a trigger lives in the same flag, but both callers deal with
    // triggers before they get here.
    case ParameterType::Trigger:
        if (!v.is_boolean())
            r.fail(ptr, "expected true or false for a bool parameter");
        out.flag = v.get<bool>();
        break;
    case ParameterType::Int:
        // The check is on how the number is written: 3 is accepted, while 3.0 is a floating-point
        // number in JSON terms and is refused.
        if (!v.is_number_integer())
            r.fail(ptr, "expected a whole number for an int parameter");
        out.integer = v.get<int>();
        break;
    case ParameterType::Float:
        if (!v.is_number())
            r.fail(ptr, "expected a number for a float parameter");
        out.number = v.get<float>();
        break;
    }
    return out;
}

/// "function" and the optional "int" of an object (an event, or the long form of onEnd).
AnimationCall readCallFields(const Reader& r, const json& j, const std::string& ptr) {
    // Does not check for unknown keys, because an event carries its position beside these two
    // fields. Each caller checks against its own list.
    AnimationCall call;
    call.function = r.text(j, ptr, "function");
    if (const json* a = r.find(j, "int")) {
        if (!a->is_number_integer())
            r.fail(ptr + "/int", "expected a whole number");
        call.arg = a->get<int>();
    }
    return call;
}

/// onEnd: an operation name, or {"function": ..., "int": ...}.
AnimationCall readEndCall(const Reader& r, const json& j, const std::string& ptr) {
    if (j.is_string()) {
        AnimationCall call;
        call.function = j.get<std::string>();
        if (call.function.empty())
            r.fail(ptr, "expected the name of an operation");
        return call;
    }
    r.requireObject(j, ptr, "an operation name or {\"function\": ..., \"int\": ...}");
    r.onlyKeys(j, ptr, {"function", "int"});
    return readCallFields(r, j, ptr);
}

} // namespace

// Turns clip seconds into an index into `frames`, or -1 when there are none. Negative time counts
// as 0.
int AnimatorState::frameAt(float seconds) const {
    if (frames.empty())
        return -1;
    const int n = static_cast<int>(frames.size());
    // A hair of slack, so that the frame an event was placed on shows from that very step
    // ("frame": 3 is 3 / frameRate seconds, which float rounding may put just short of 3).
    const float raw = std::floor(std::max(seconds, 0.0f) * frameRate + kFrameSlack);
    // The wrap is done on floats before the cast, so a long-running loop cannot exceed the range
    // of int. With 4 frames at 8 per second, 0.75 s gives raw 6, and 6 modulo 4 shows frame 2.
    if (loop)
        return static_cast<int>(std::fmod(raw, static_cast<float>(n)));
    // A clip that does not loop stays on its last picture: the same raw 6 with 4 frames gives 3.
    // The comparison comes before the cast, so a very large time is never converted.
    return raw >= n - 1 ? n - 1 : static_cast<int>(raw);
}

// The result is kept in conditions and speedParameter and also indexes the animator's values, so
// the list must not be reordered once such an index exists. While parse is still filling the list,
// this lookup finds duplicate names.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Names are compared exactly, including case. parse refuses a second state of the same name, so
// the first match is the only one.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

namespace {

// Needs the complete parameter list and the names of all states in `c`, because it stores indices
// to both. The states' contents may still be unread. An absent list gives no transitions, and file
// order is kept because it decides priority.
std::vector<AnimatorTransition> readTransitions(const Reader& r, const AnimatorController& c,
                                                const json* list, const std::string& ptr) {
    std::vector<AnimatorTransition> out;
    if (!list)
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string tp = ptr + "/" + std::to_string(i);
        const json& tj = (*list)[i];
        r.requireObject(tj, tp, "a transition");
        r.onlyKeys(tj, tp, {"to", "conditions", "exitTime", "canTransitionToSelf"});
        AnimatorTransition t;
        const std::string to = r.text(tj, tp, "to");
        t.to = c.stateIndex(to);
        if (t.to < 0)
            r.fail(tp + "/to", "no state is named \"" + to + "\"");
        // Left unset when absent, which means no waiting at all. Values above 1 are allowed: 2.5
        // on a loop waits until halfway through the third pass.
        if (const json* e = r.find(tj, "exitTime")) {
            if (!e->is_number() || e->get<float>() < 0)
                r.fail(tp + "/exitTime", "expected a normalised time of 0 or more");
            t.exitTime = e->get<float>();
        }
        t.canTransitionToSelf = r.boolean(tj, tp, "canTransitionToSelf", false);
        if (const json* conds = r.list(tj, tp, "conditions"))
            for (std::size_t k = 0; k < conds->size(); ++k) {
                const std::string cp = tp + "/conditions/" + std::to_string(k);
                const json& cj = (*conds)[k];
                r.requireObject(cj, cp, "a condition");
                r.onlyKeys(cj, cp, {"parameter", "op", "value"});
                TransitionCondition cond;
                const std::string name = r.text(cj, cp, "parameter");
                cond.parameter = c.parameterIndex(name);
                if (cond.parameter < 0)
                    r.fail(cp + "/parameter", "no parameter is named \"" + name + "\"");
                const ParameterType type = c.parameters[cond.parameter].type;
                // A trigger has nothing to compare, so an operator or value beside it is refused
                // rather than ignored. TriggerSet is also what tells the animator which flags to
                // clear when the transition is taken.
                if (type == ParameterType::Trigger) {
                    if (r.find(cj, "op") || r.find(cj, "value"))
                        r.fail(cp, "a trigger condition only names its parameter");
                    cond.op = ConditionOp::TriggerSet;
                } else {
                    // Order has no meaning for a bool, so > and < fall through to the error for
                    // that type. Once accepted, an operator needs no further type check at play
                    // time.
                    const std::string op = r.text(cj, cp, "op");
                    if (op == "==")
                        cond.op = ConditionOp::Equal;
                    else if (op == "!=")
                        cond.op = ConditionOp::NotEqual;
                    else if (op == ">" && type != ParameterType::Bool)
                        cond.op = ConditionOp::Greater;
                    else if (op == "<" && type != ParameterType::Bool)
                        cond.op = ConditionOp::Less;
                    else
                        r.fail(cp + "/op",
                               "\"" + op + "\" cannot compare a " +
                                   (type == ParameterType::Bool
                                        ? "bool (use \"==\" or \"!=\")"
                                        : "number (use \">\", \"<\", \"==\" or \"!=\")"));
                    const json* v = r.find(cj, "value");
                    if (!v)
                        r.fail(cp, "missing \"value\"");
                    // Read with the parameter's own type, so an int parameter cannot be compared
                    // with 0.5.
                    cond.value = readValue(r, *v, cp + "/value", type);
                }
                t.conditions.push_back(cond);
            }
        out.push_back(std::move(t));
    }
    return out;
}

// `s` is an element of c.states, so nothing may be added to that list while this runs, or the
// reference would dangle. Transitions are only accepted as a key here; parse reads them
// afterwards.
void readState(const Reader& r, AnimatorController& c, AnimatorState& s, const json& sj,
               const std::string& sp, const Resources* resources) {
    r.onlyKeys(sj, sp,
               {"name", "frames", "frameRate", "loop", "length", "speed", "speedParameter",
                "events", "onEnd", "transitions"});
    if (const json* frames = r.list(sj, sp, "frames"))
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const std::string fp = sp + "/frames/" + std::to_string(i);
            const json& f = (*frames)[i];
            if (!f.is_string() || f.get<std::string>().empty())
                r.fail(fp, "expected the resource path of a picture");
            const std::string picture = f.get<std::string>();
            // Without resources the names are taken unchecked, so a file can be parsed with no
            // content folder at hand.
            if (resources && !resources->exists(picture))
                r.fail(fp, "picture \"" + picture + "\" is not a file of the content folder");
            s.frames.push_back(picture);
        }
    s.frameRate = r.number(sj, sp, "frameRate", kDefaultFrameRate);
    // Checked even for a state without frames. Below, the rate divides the frame count and the
    // frame numbers, so 0 must not get through.
    if (!(s.frameRate > 0))
        r.fail(sp + "/frameRate", "expected a frame rate above 0 (frames per second)");
    s.loop = r.boolean(sj, sp, "loop", true);
    s.speed = r.number(sj, sp, "speed", 1.0f);
    // Length has one source: it is given for a state without pictures and worked out for one with
    // them. 4 frames at 8 per second make 0.5 s. A state with neither has length 0.
    if (s.frames.empty()) {
        s.length = r.number(sj, sp, "length", 0.0f);
        if (s.length < 0)
            r.fail(sp + "/length", "expected a clip length of 0 seconds or more");
    } else {
        if (r.find(sj, "length"))
            r.fail(sp + "/length",
                   "a state with frames takes its length from frames and frameRate; remove it");
        s.length = static_cast<float>(s.frames.size()) / s.frameRate;
    }
    if (const json* p = r.find(sj, "speedParameter")) {
        const std::string name = p->is_string() ? p->get<std::string>() : std::string();
        s.speedParameter = c.parameterIndex(name);
        // A value that is not text, an unknown name and a parameter of another type all end in the
        // same error. Playback multiplies by the number member, which only a float parameter
        // fills.
        if (s.speedParameter < 0 || c.parameters[s.speedParameter].type != ParameterType::Float)
            r.fail(sp + "/speedParameter", "expected the name of a float parameter");
    }
    if (const json* events = r.list(sj, sp, "events"))
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string ep = sp + "/events/" + std::to_string(i);
            const json& ej = (*events)[i];
            r.requireObject(ej, ep, "an event");
            r.onlyKeys(ej, ep, {"frame", "time", "normalizedTime", "function", "int"});
            // Animator::fireEvents never walks the events of a clip of length 0, so such an event
            // could not be called. Length must be settled before this point, as the positions
            // below depend on it.
            if (!(s.length > 0))
                r.fail(ep, "an event needs a clip: give the state frames or a length");
            const json* f = r.find(ej, "frame");
            const json* t = r.find(ej, "time");
            const json* n = r.find(ej, "normalizedTime");
            // Each test counts as 0 or 1, so the sum is the number of positions given; both none
            // and two are refused.
            if ((f != nullptr) + (t != nullptr) + (n != nullptr) != 1)
                r.fail(ep, "give one of \"frame\" (0 = the first picture), \"time\" (seconds) "
                           "or \"normalizedTime\" (0..1)");
            AnimationEvent ev;
            if (f) {
                const long long count = static_cast<long long>(s.frames.size());
                if (!f->is_number_integer() || f->get<long long>() < 0 ||
                    f->get<long long>() >= count)
                    r.fail(ep + "/frame",
                           count == 0
                               ? std::string("a state without frames has no frame "
                                             "numbers; use \"time\"")
                               : "expected a frame number from 0 to " + std::to_string(count - 1));
                // The moment the frame begins: frame 3 at 8 per second is 0.375 s. In a 0.5 s
                // clip, "normalizedTime": 0.75 comes to the same time.
                ev.time = static_cast<float>(f->get<long long>()) / s.frameRate;
            } else if (t) {
                if (!t->is_number() || t->get<float>() < 0 || t->get<float>() > s.length)
                    r.fail(ep + "/time", "expected seconds within the clip (0 to " +
                                             std::to_string(s.length) + ")");
                ev.time = t->get<float>();
            } else {
                if (!n->is_number() || n->get<float>() < 0 || n->get<float>() > 1)
                    r.fail(ep + "/normalizedTime", "expected a value from 0 to 1");
                ev.time = n->get<float>() * s.length;
            }
            ev.call = readCallFields(r, ej, ep);
            s.events.push_back(std::move(ev));
        }
    // Playback calls events in list order and does not sort them, so mixed forms must be put in
    // time order here. Being stable, the sort keeps events at the same time in the order of the
    // file.
    std::stable_sort(
        s.events.begin(), s.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (const json* end = r.find(sj, "onEnd")) {
        // Playback calls onEnd only for clips that do not loop. `loop` is true unless given, so
        // the file has to turn it off explicitly.
        if (s.loop)
            r.fail(sp + "/onEnd", "only a clip that does not loop ends; set \"loop\": false");
        s.onEnd = readEndCall(r, *end, sp + "/onEnd");
    }
}

} // namespace

// Builds the whole controller or throws; a half-read one never reaches the caller. The path is
// stored as well, because the animator names it in its messages.
AnimatorController AnimatorController::parse(const json& j, const std::string& path,
                                             const Resources* resources) {
    const Reader r(path);
    AnimatorController c;
    c.path = path;
    r.requireObject(j, "", "an animation controller");
    r.onlyKeys(j, "", {"parameters", "defaultState", "states", "anyState"});

    if (const json* params = r.list(j, "", "parameters"))
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string pp = "/parameters/" + std::to_string(i);
            const json& pj = (*params)[i];
            r.requireObject(pj, pp, "a parameter");
            r.onlyKeys(pj, pp, {"name", "type", "default"});
            AnimatorParameter p;
            p.name = r.text(pj, pp, "name");
            if (c.parameterIndex(p.name) >= 0)
                r.fail(pp + "/name", "a second parameter is named \"" + p.name + "\"");
            p.type = parameterType(r, pp + "/type", r.text(pj, pp, "type"));
            if (const json* d = r.find(pj, "default")) {
                // Refused so that triggers start unset, which also fits resetAllToDefaults leaving
                // them alone.
                if (p.type == ParameterType::Trigger)
                    r.fail(pp + "/default", "a trigger starts unset; remove \"default\"");
                p.defaultValue = readValue(r, *d, pp + "/default", p.type);
            }
            c.parameters.push_back(std::move(p));
        }

    const json* states = r.list(j, "", "states");
    if (!states || states->empty())
        r.fail("/states", "a controller needs at least one state");
    // Names first, so that transitions may lead to states further down the file.
    for (std::size_t i = 0; i < states->size(); ++i) {
        const std::string sp = "/states/" + std::to_string(i);
        r.requireObject((*states)[i], sp, "a state");
        AnimatorState s;
        s.name = r.text((*states)[i], sp, "name");
        if (c.stateIndex(s.name) >= 0)
            r.fail(sp + "/name", "a second state is named \"" + s.name + "\"");
        c.states.push_back(std::move(s));
    }
    // The second pass fills the entries made by the first, matching them by position. The list no
    // longer grows, so references to its elements stay valid. A state may lead to itself or to one
    // that has not been read yet.
    for (std::size_t i = 0; i < states->size(); ++i) {
        const std::string sp = "/states/" + std::to_string(i);
        readState(r, c, c.states[i], (*states)[i], sp, resources);
        c.states[i].transitions =
            readTransitions(r, c, r.list((*states)[i], sp, "transitions"), sp + "/transitions");
    }
    c.anyState = readTransitions(r, c, r.list(j, "", "anyState"), "/anyState");

    // The key is looked for first because text treats a missing one as an error. When it is
    // absent, defaultState keeps its initial value.
    if (r.find(j, "defaultState")) {
        const std::string name = r.text(j, "", "defaultState");
        c.defaultState = c.stateIndex(name);
        if (c.defaultState < 0)
            r.fail("/defaultState", "no state is named \"" + name + "\"");
    }
    return c;
}

} // namespace engine
