#pragma once
// The collision layer table: up to 16 named layers and which pairs of layers meet.
//
// Every collider names its layer ("Enemy", "Tower", ...). Two colliders can only meet when
// their layers touch in this table; pairs that never matter (enemies with enemies, shots
// with shots, tap areas with anything) are dropped before Box2D makes a contact for them.
// The table maps onto Box2D's filter: a layer's index is its category bit (1 << index) and
// its row of the matrix is its mask. Point and circle queries ignore the matrix; they take
// a LayerMask of their own.
//
// The game's table is data, content/physics/layers.json:
//
//   {
//     "_comment": "...",                             // keys starting with "_" are notes
//     "layers": ["Default", "Enemy", "Tower", ...],  // names in bit order; "Default" is
//                                                    // required (colliders naming no layer)
//     "touches": {                                   // symmetric: Enemy -> Tower is enough
//       "Enemy": ["Tower", "Projectile"],            // a layer listed nowhere touches
//       "Default": ["Default"]                       // nothing (tap-only layers)
//     }
//   }

#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One bit per layer: bit i is the layer of index i.
using LayerMask = std::uint32_t;
/// Every layer, for queries that should not filter.
constexpr LayerMask kAllLayers = 0xFFFFu;

class CollisionLayers {
public:
    /// Box2D filters with 16 bits.
    static constexpr int kMaxLayers = 16;
    static constexpr const char* kDefault = "Default";

    /// The built-in table: the one layer "Default", which touches itself.
    CollisionLayers();

    /// Adds a layer that touches nothing yet and returns its index; an existing name returns
    /// its index. Throws std::invalid_argument when the name is empty or the table is full.
    int add(std::string_view name);
    /// The index of a layer, or -1 when there is none of that name.
    int index(std::string_view name) const;
    bool has(std::string_view name) const { return index(name) >= 0; }
    const std::string& name(int index) const { return names_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(names_.size()); }
    /// "Default, Enemy, Tower", for messages.
    std::string knownNames() const;

    /// The bit of one layer; 0 when unknown.
    LayerMask bit(std::string_view name) const;
    /// The bits of several layers; unknown names add nothing.
    LayerMask mask(std::initializer_list<std::string_view> names) const;

    /// Makes two layers meet or not (symmetric). Throws std::invalid_argument naming an
    /// unknown layer.
    void setTouches(std::string_view a, std::string_view b, bool touch);
    bool touches(std::string_view a, std::string_view b) const;
    /// The layers that layer `index` meets.
    LayerMask touchMask(int index) const { return touches_[static_cast<std::size_t>(index)]; }

    /// Reads the JSON form above. Throws ContentError "file: pointer: reason".
    static CollisionLayers fromJson(const nlohmann::json& j, const std::string& file);

private:
    int require(std::string_view name) const;

    std::vector<std::string> names_;
    std::array<LayerMask, kMaxLayers> touches_{};
};

} // namespace engine
