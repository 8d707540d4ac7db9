#pragma once
// Keeps every item of an in-level tower menu tappable wherever the menu opens. The menus
// are sprites in the play field; a tap that lands on a user-interface control (the top
// bar's pause and speed buttons, the spell bar) or off the screen never reaches them. So
// when a menu opens at a build site or a tower, its items stand where the menu template
// puts them if they are free there. Otherwise, as the menu asks:
//   Mirror - the whole menu is mirrored (top to bottom, then left to right, then both);
//            for a ring of buttons around a build site, which keeps the ring's look;
//   Items  - only the items that are covered move: turned a quarter round the spot (to
//            the right, then to the left, at least kSideReach out), then mirrored (items
//            that far out only), wherever they are free and clear of the other items; for
//            the upgrade-and-sell menu, whose buttons must not come onto the tower's own tap
//            area.
// If that frees nothing, the whole menu is moved the least distance from the spot, with
// the mirrors, that frees every item.
//
// An item is a direct child of the menu with a collider (a tower button, "up", the sell
// button); it keeps its own children (price plates) as they are. An item is free when its
// middle and the points 0.9 of its radius away on every side are on the screen, over no
// user-interface control and under no picture of the interface (the top bar's plates take
// no taps, but a button hidden under them is lost to the player all the same), and so are
// Once the items stand, a price plate (the item's child "plate", with its label "price")
// that the top bar or the screen's edge would cover goes to the other side of its item,
// so a price is never read under the top bar or off the screen.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

class MenuPlacement {
public:
    /// Step of the search for a free spot, world units.
    static constexpr float kShiftStep = 0.25f;
    /// Farthest the menu is moved from the spot it opens at, world units.
    static constexpr float kMaxShift = 3.0f;
    /// Least distance from the spot of an item moved alone to the side, world units: clear
    /// of the tap area of the tower the menu opened on (0.95 wide, 1.35 high above it).
    static constexpr float kSideReach = 1.35f;
    /// Share of an item's radius, around its middle, that must be free too.
    static constexpr float kFreeShare = 0.9f;
    /// Name of an item's price plate.
    static constexpr const char* kPlateName = "plate";
    static constexpr const char* kPriceName = "price";

    enum class Mode { Mirror, Items };

    explicit MenuPlacement(Mode mode = Mode::Mirror) : mode_(mode) {}

    /// Opens `menu` at `spot` (world units): items at their template places, mirrored,
    /// moved alone or the menu moved as above. The first call learns the items' template
    /// places.
    void place(engine::GameObject& menu, engine::Vec2 spot);

    /// Interface pictures at most this opaque (0..255) hide nothing.
    static constexpr int kSeeThroughAlpha = 25;

    /// Whether a tap at `world` reaches the play field and the player sees what is there:
    /// on the screen and neither over a user-interface control nor under its pictures.
    static bool tappable(engine::Vec2 world);
    /// Whether the screen point `s` (logical pixels) lies over a user-interface control or
    /// under an interface picture that hides the play field.
    static bool coveredByInterface(engine::Vec2 s);

private:
    struct Item {
        engine::Handle<engine::GameObject> object;
        engine::Vec3 home; ///< local position in the template
        float radius = 0.0f;
        /// The price plate and its label, and their places in the item as made.
        engine::Handle<engine::GameObject> plate, price;
        engine::Vec3 plateHome{}, priceHome{};
        engine::Vec2 plateHalf{}; ///< half the plate's size, world units
    };
    void learn(engine::GameObject& menu);
    static bool itemFree(engine::Vec2 middle, float radius);
    /// Puts each price plate where it is read in full: as made, else on the item's other
    /// side.
    void placePrices() const;
    void placeItems(engine::GameObject& menu, engine::Vec2 spot);
    bool allFree(engine::Vec2 spot, engine::Vec2 mirror) const;
    void apply(engine::GameObject& menu, engine::Vec2 spot, engine::Vec2 mirror) const;
    /// Items mode: the covered items moved alone; false when one of them finds no place.
    bool placeItemsAlone(engine::GameObject& menu, engine::Vec2 spot) const;

    Mode mode_;
    engine::Handle<engine::GameObject> menu_;
    std::vector<Item> items_;
};
