#pragma once
// Registration of the spells' component types.

/// Registers SpellManager, SpellButton, SpellBombAction and SpellProgress with the
/// TypeRegistry (and the tower types the bomb builds on). Safe to call twice.
void registerSpellTypes();
