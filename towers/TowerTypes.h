#pragma once
// Registration of the towers' component types, and the road enemies' contact rules for
// tower shots.

/// Registers Tower, TowerManager, TowerButton, BuildTile, DrawnCircle, ColliderManager,
/// Projectile, ProjectileExplode and StatusMarks with the TypeRegistry and installs the
/// "Projectile" and "ProjectileExplode" contact rules of WalkWaypointState. Call once before
/// loading scenes or templates that hold them; a second call does no harm.
void registerTowerTypes();
