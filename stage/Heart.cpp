/*
 * Plays the sound on entry; exit only sets hit, and the next Update() destroys the object.
 */
#include "stage/Heart.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

void Heart::OnTriggerEnter(engine::Collider2D&) {
    if (engine::AudioSource* sound = get<engine::AudioSource>())
        sound->Play();
}

void Heart::OnTriggerExit(engine::Collider2D&) {
    hit = true;
}

void Heart::Update() {
    if (hit)
        gameObject().destroy();
}
