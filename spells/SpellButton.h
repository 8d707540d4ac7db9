#pragma once
// An item of the spell menu: an object tagged "SpellType" with a sprite and a collider
// (layer "UI"). While the menu is open it shows `enableBuy` when its spell is ready, else
// `disableBuy`; a tap on it while ready creates `spellObject` on the chosen road point.

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "spells/SpellType.h"

#include <string>

class SpellButton : public engine::Component {
public:
    engine::TemplateRef spellObject; ///< what the item creates (the bomb: a SpellBombAction)
    std::string enableBuy;           ///< sprite while the spell can be used
    std::string disableBuy;          ///< sprite while it cannot

    const engine::TemplateRef& SpellObject() const { return spellObject; }
    ::SpellType SpellType() const { return spellType; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("spellObject", &SpellButton::spellObject)
            .field("enableBuy", &SpellButton::enableBuy)
            .field("disableBuy", &SpellButton::disableBuy)
            .field("spellType", &SpellButton::spellType);
    }

private:
    ::SpellType spellType = ::SpellType::BOMB;
};
