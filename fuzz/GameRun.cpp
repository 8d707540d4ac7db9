/*
 * Runs one headless engine on the temporary folders and turns exceptions into verdicts. A content
 * error that names the expected file makes load() or step() return false, and the target may go on
 * with its next input; any other standard exception ends the process through FuzzFolder::fail().
 * The engine is kept between inputs, so forgetContent() has to run before a changed file is
 * loaded.
 */
#include "fuzz/GameRun.h"

#include "app/demo/DemoComponents.h"
#include "engine/resources/Resources.h"
#include "fuzz/FuzzFolder.h"
#include "game/GameTypes.h"
#include "stage/StageTypes.h"

#include <exception>

GameRun& GameRun::get() {
    // Never destroyed: the game's own statics (the advertising service, ...) are made after
    // this one and so would be gone before a static engine shut its scene down at exit. The
    // game's executable ends its engine before any static goes.
    static GameRun* run = new GameRun;
    return *run;
}

GameRun::GameRun() {
    // Asks for the content copy, since the engine's content root below points into it.
    FuzzFolder& folder = FuzzFolder::get(true);
    engine::EngineOptions options;
    options.headless = true;
    options.drawEveryFrame = false;
    options.contentRoot = folder.content();
    options.dataDir = folder.data();
    engine_ = std::make_unique<engine::Engine>(options);
    registerGameTypes();
    registerStageTypes();
    demo::registerDemoTypes();
}

bool GameRun::load(const std::string& name, const std::string& fileMention) {
    try {
        engine_->loadScene(name);
        return true;
    } catch (const engine::ContentError& e) {
        // With fileMention "level_00", an error text containing "level_00" counts as a proper
        // refusal, while one without it stops the process.
        if (std::string(e.what()).find(fileMention) == std::string::npos)
            FuzzFolder::fail(std::string("a refused scene's error does not name ") + fileMention +
                             ": " + e.what());
        return false;
    } catch (const std::exception& e) {
        FuzzFolder::fail(std::string("loading a scene threw an error that is not a content "
                                     "error (the player sees no file named): ") +
                         e.what());
    }
}

bool GameRun::step(int frames) {
    try {
        // An exception leaves the loop at once, so the remaining frames are not run.
        for (int i = 0; i < frames; ++i)
            engine_->step();
        return true;
    } catch (const engine::ContentError& e) {
        if (std::string(e.what()).find(".json") == std::string::npos)
            FuzzFolder::fail(std::string("a content error names no file: ") + e.what());
        return false;
    } catch (const std::exception& e) {
        FuzzFolder::fail(std::string("a frame threw an error that is not a content error: ") +
                         e.what());
    }
}

void GameRun::forgetContent() {
    engine_->scene().clear(false);
    engine_->templates().clear();
}
