#pragma once
// A build site of a level: a sprite with a collider, tagged "BuildSite" while free and
// "BuildSiteFull" while a tower stands on it. Its position relative to the road is the
// drawing order of the tower bought on it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "towers/BuildTilePosition.h"

class BuildTile : public engine::Component {
public:
    ::BuildTilePosition BuildTilePosition = ::BuildTilePosition::BACK;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("BuildTilePosition", &BuildTile::BuildTilePosition);
    }
};
