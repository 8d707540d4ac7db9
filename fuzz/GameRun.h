#pragma once
// One headless game for the whole fuzzing process, reading the private content copy of
// FuzzFolder and storing its settings in FuzzFolder's data folder. Scenes are loaded and
// stepped as the game's own executable does it; an exception that leaves a scene load or a
// frame must be a content error naming a file, as the executable would log it and stop.

#include "engine/core/Engine.h"

#include <string>

class GameRun {
public:
    /// The game of this process, made on first use with every game type registered.
    static GameRun& get();

    engine::Engine& engine() { return *engine_; }

    /// Loads scene `name` ("scenes/<name>.json"); false when it was refused with a content
    /// error that names `fileMention`.
    bool load(const std::string& name, const std::string& fileMention);
    /// Steps `frames` headless frames; false when a content error naming a file stopped it.
    bool step(int frames);
    /// Empties the scene (persistent objects too) and forgets every loaded template, so the
    /// next load reads the files again.
    void forgetContent();

private:
    GameRun();
    std::unique_ptr<engine::Engine> engine_;
};
