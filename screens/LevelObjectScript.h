#pragma once
// The level a marker of the level map stands for. Set by the map when it creates the marker
// (LevelScript::ReloadLevels) and read by the marker's tap handler.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class LevelObjectScript : public engine::Component {
public:
    int NumLevel = 0; ///< the level's `Id` in its world (0 to 29)
    int NumWorld = 0; ///< the level's world, `IdWorld`

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("NumLevel", &LevelObjectScript::NumLevel)
            .field("NumWorld", &LevelObjectScript::NumWorld);
    }
};
