/*
 * Keeps layer names in a list and, for each, a row of bits saying which layers it meets. A name's
 * position in the list is both its row and its bit, so the order of adding fixes the masks.
 * Changes go through setTouches, which writes both rows of a pair to keep the matrix symmetric.
 * Loading from JSON registers every layer first and only then reads the pairs, since a pair may
 * name a layer listed later.
 */
#include "engine/physics/CollisionLayers.h"

#include "engine/resources/Resources.h"

#include <stdexcept>

namespace engine {

// The layer has to be added before its pair is set, because setTouches throws on a name it can't
// find.
CollisionLayers::CollisionLayers() {
    add(kDefault);
    setTouches(kDefault, kDefault, true);
}

int CollisionLayers::add(std::string_view name) {
    if (name.empty())
        throw std::invalid_argument("a collision layer needs a name");
    // Looked up before the capacity check, so a known name still returns its index when the table
    // is full.
    if (const int at = index(name); at >= 0)
        return at;
    if (count() >= kMaxLayers)
        throw std::invalid_argument("collision layer \"" + std::string(name) +
                                    "\" does not fit: at most " + std::to_string(kMaxLayers) +
                                    " layers (" + knownNames() + ")");
    names_.emplace_back(name);
    touches_[names_.size() - 1] = 0;
    return count() - 1;
}

int CollisionLayers::index(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::string CollisionLayers::knownNames() const {
    std::string out;
    for (const auto& n : names_)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

LayerMask CollisionLayers::bit(std::string_view name) const {
    const int at = index(name);
    // The -1 of an unknown name must not reach the shift, which is undefined for negative counts.
    // Index 2 gives 1 << 2 = 4.
    return at < 0 ? 0u : (LayerMask{1} << at);
}

LayerMask CollisionLayers::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    for (auto n : names)
        m |= bit(n);
    return m;
}

int CollisionLayers::require(std::string_view name) const {
    const int at = index(name);
    if (at < 0)
        throw std::invalid_argument("unknown collision layer \"" + std::string(name) +
                                    "\"; known layers: " + knownNames());
    return at;
}

void CollisionLayers::setTouches(std::string_view a, std::string_view b, bool touch) {
    // Both names are resolved before either row is written, so an unknown one throws and leaves
    // the table as it was.
    const int ia = require(a), ib = require(b);
    auto& ra = touches_[static_cast<std::size_t>(ia)];
    auto& rb = touches_[static_cast<std::size_t>(ib)];
    // With a at index 1 and b at index 2, row 1 gains bit 4 and row 2 gains bit 2. When a and b
    // are the same layer, both references are one row and its own bit is set.
    if (touch) {
        ra |= LayerMask{1} << ib;
        rb |= LayerMask{1} << ia;
    } else {
        ra &= ~(LayerMask{1} << ib);
        rb &= ~(LayerMask{1} << ia);
    }
}

bool CollisionLayers::touches(std::string_view a, std::string_view b) const {
    const int ia = index(a), ib = index(b);
    // Unlike setTouches, an unknown name is no error here; it meets nothing.
    if (ia < 0 || ib < 0)
        return false;
    return (touches_[static_cast<std::size_t>(ia)] & (LayerMask{1} << ib)) != 0;
}

CollisionLayers CollisionLayers::fromJson(const nlohmann::json& j, const std::string& file) {
    // Always throws, so the code after each check can rely on what was checked.
    auto fail = [&](const std::string& pointer, const std::string& reason) {
        throw ContentError(file + ": " + pointer + ": " + reason);
    };
    if (!j.is_object())
        fail("/", "expected {\"layers\": [...], \"touches\": {...}}");
    // rfind with position 0 can only match at the start, which makes it a prefix test for "_".
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "layers" && it.key() != "touches" && it.key().rfind('_', 0) != 0)
            fail("/" + it.key(), "unknown key; a layer table has \"layers\" and \"touches\" "
                                 "(notes go under keys starting with \"_\")");
    // The contains test goes first because operator[] on a const json needs the key to exist.
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        fail("/layers", "expected a list of layer names, \"Default\" among them");

    CollisionLayers t;
    // Drops the constructor's "Default" and its touch with itself, so that indices follow the
    // file's order and only listed pairs meet.
    t.names_.clear();
    t.touches_.fill(0);
    const auto& list = j["layers"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/layers/" + std::to_string(i);
        if (!list[i].is_string() || list[i].get<std::string>().empty())
            fail(at, "expected a layer name");
        const std::string n = list[i].get<std::string>();
        // Checked here because add would accept a repeated name silently and return the old index.
        if (t.has(n))
            fail(at, "layer \"" + n + "\" is listed twice");
        if (t.count() >= kMaxLayers)
            fail(at, "too many layers: Box2D filters with at most " + std::to_string(kMaxLayers));
        t.add(n);
    }
    if (!t.has(kDefault))
        fail("/layers", "\"Default\" is missing; colliders that name no layer use it");

    // Without this key the rows stay 0 and no layers meet, not even "Default" with itself.
    if (j.contains("touches")) {
        const auto& touches = j["touches"];
        if (!touches.is_object())
            fail("/touches", "expected {\"<layer>\": [\"<layer>\", ...]}");
        for (auto it = touches.begin(); it != touches.end(); ++it) {
            const std::string at = "/touches/" + it.key();
            if (!t.has(it.key()))
                fail(at, "unknown layer \"" + it.key() + "\"; layers: " + t.knownNames());
            if (!it->is_array())
                fail(at, "expected a list of the layers that \"" + it.key() + "\" touches");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& other = (*it)[i];
                const std::string otherAt = at + "/" + std::to_string(i);
                if (!other.is_string())
                    fail(otherAt, "expected a layer name");
                if (!t.has(other.get<std::string>()))
                    fail(otherAt, "unknown layer \"" + other.get<std::string>() +
                                      "\"; layers: " + t.knownNames());
                // Pairs are only ever switched on, so naming one from both sides changes nothing.
                t.setTouches(it.key(), other.get<std::string>(), true);
            }
        }
    }
    return t;
}

} // namespace engine
