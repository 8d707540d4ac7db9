/*
 * Registers the spell components by name, after the tower types, because SpellBombAction derives
 * from Tower and reflects its fields through it.
 */
#include "spells/SpellTypes.h"

#include "engine/core/TypeRegistry.h"
#include "spells/SpellBombAction.h"
#include "spells/SpellButton.h"
#include "spells/SpellManager.h"
#include "spells/SpellProgress.h"
#include "towers/TowerTypes.h"

void registerSpellTypes() {
    registerTowerTypes();
    auto& r = engine::TypeRegistry::instance();
    r.add<SpellManager>("SpellManager");
    r.add<SpellButton>("SpellButton");
    r.add<SpellBombAction>("SpellBombAction");
    r.add<SpellProgress>("SpellProgress");
}
