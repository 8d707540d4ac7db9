#pragma once
// Parameters of a fireball's animation controller: "EXPLODE" (a trigger: burst) and "PLAY"
// (a boolean: flying).

enum class AnimationProjectile {
    EXPLODE = 0,
    PLAY = 1,
};

constexpr const char* animationProjectileName(AnimationProjectile p) {
    return p == AnimationProjectile::EXPLODE ? "EXPLODE" : "PLAY";
}
