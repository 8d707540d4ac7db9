#include "spells/SpellManager.h"

#include <vector>

void SpellManager::enableSpellIBombCD() {
    enableBomb = false;
    if (!_SpellItens.exists())
        return;
    std::vector<engine::GameObject*> gauges;
    _SpellItens->collectTagged(kBombGaugeTag, gauges);
    if (!gauges.empty())
        gauges.front()->sendMessage(kStartFillMethod);
}

void SpellManager::disableSpellBomb() {
    if (_SpellMenu.exists())
        _SpellMenu->setActive(false);
    _TileSelected.reset();
}
